#include "show/TfrmProjector.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "base/Screen.h"
#include "pictures/TPicture.h"
#include "platform/Application.h"
#include "platform/ScreenSaver.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TTimer.h"
#include "selection/TfrmSelector.h"
#include "show/VirtualKey.h"

TfrmProjector* frmProjector = nullptr;

namespace {
constexpr std::uint16_t vkEscape = 27;
constexpr std::uint16_t vkSpace = 32;
constexpr std::uint16_t vkRight = 39;
}  // namespace

TfrmProjector::TfrmProjector() {
    setWindowTitle("frmProjector");
    // The caption is never seen; a screen reader names the window after the show.
    setAccessibleName((Application ? Application->Title() : QString("Pixane")) + " slide show");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // No control of ours takes the keyboard, so every key reaches FormKeyDown.
    setFocusPolicy(Qt::StrongFocus);
    resize(536, 348);

    Image1 = new TImage(this);
    Image1->SetBounds(184, 88, 105, 105);
    Image2 = new TImage(this);
    Image2->SetBounds(368, 52, 105, 105);
    Image2->hide();
}

TfrmProjector::~TfrmProjector() {
    if (heldTimer_) heldTimer_->holdTick = nullptr;
}

void TfrmProjector::FormCreate() {
    hide();
    // The screen size is in device pixels, the window's geometry in logical ones.
    const QSize screen = screenSize();
    const qreal ratio = devicePixelRatioF();
    resize(qRound(screen.width() / ratio), qRound(screen.height() / ratio));
    if (QScreen* primary = QGuiApplication::primaryScreen()) move(primary->geometry().topLeft());
    setCursor(Qt::BlankCursor);
    holdTimerForSlide();
}

// A slide's interval counts from the moment it is seen, and its tick waits while the slide's
// work is still being done (the next step comes after the interval or after the slide's
// drawing, whichever ends later).
void TfrmProjector::holdTimerForSlide() {
    if (!frmSelector) return;
    TTimer* timer = frmSelector->Timer;
    heldTimer_ = timer;
    timer->holdTick = [this] { return isVisible() && Image1->waitingForPicture(); };
    connect(Image1, &TImage::pictureShown, timer, [timer] { timer->countAgain(); });
}

void TfrmProjector::FormKeyDown(std::uint16_t key) {
    if (key == vkEscape) {
        hide();
        frmSelector->Timer->SetEnabled(false);
        // The show is left: what was being prepared for it is not needed any more.
        Image1->Picture()->discardPrepared();
        Image2->Picture()->discardPrepared();
    }
    if (key == vkRight || key == vkSpace) {
        frmSelector->Timer->SetEnabled(false);
        frmSelector->ShowNextSlide();
    }
}

void TfrmProjector::setVisible(bool visible) {
    if (visible == isVisible()) return;
    if (visible) {
        // Above panels and docks: the window manager's full-screen state, kept on top.
        setWindowState(windowState() | Qt::WindowFullScreen);
        TForm::setVisible(true);
        raise();
        activateWindow();
        screenSaver().setInhibited(true);
        return;
    }
    TForm::setVisible(false);
    screenSaver().setInhibited(false);
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && main->isVisible()) main->activateWindow();
}

void TfrmProjector::nameLoadedSlide(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Image2->setAccessibleName(QFile::decodeName(QByteArray::fromStdString(name)));
}

void TfrmProjector::nameShownSlide() { Image1->setAccessibleName(Image2->accessibleName()); }

void TfrmProjector::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t key = virtualKeyCode(event->key());
    guarded([&] { FormKeyDown(key); });
}
