#include "about/TAboutBox.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cstring>
#include <vector>

#include "about/LinkLabel.h"
#include "base/Messages.h"
#include "base/Screen.h"
#include "platform/Application.h"
#include "platform/MessageDialogs.h"
#include "platform/ProgramFile.h"
#include "platform/Shell.h"
#include "platform/VersionInfo.h"
#include "platform/controls/TLabel.h"

TAboutBox* AboutBox = nullptr;

// The resources live in a static library: registering them by name also links them in. Outside
// any namespace, as the macro declares the registration function where it stands.
static void registerResources() { Q_INIT_RESOURCE(resources); }

namespace {
constexpr const char* kFeedbackHint = "Click here to send\nus your feedback.";
constexpr const char* kVersionHint = "Click here to check if\nyou have the latest\nversion.";
constexpr const char* kComment =
    "Please click on my name above to send me feedback on this program.  Ensure you have the "
    "latest version of this program by visiting the website link.";

// The program's main icon: the application's, else the one built into the program.
QIcon programIcon() {
    static const bool registered = (registerResources(), true);
    (void)registered;
    const QIcon& icon = Application->Icon();
    return icon.isNull() ? QIcon(QStringLiteral(":/MAINICON.ico")) : icon;
}

// The largest image of the icon, for drawing stretched.
QPixmap largestImage(const QIcon& icon) {
    QSize best;
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > best.width() * best.height()) best = size;
    }
    return icon.pixmap(best.isEmpty() ? QSize(60, 60) : best);
}

TLabel* label(QWidget* parent, int left, int top, const char* caption) {
    auto* result = new TLabel(parent);
    result->move(left, top);
    result->SetCaption(QString::fromUtf8(caption));
    return result;
}
}  // namespace

TAboutBox::TAboutBox() : TForm(nullptr) { buildLayout(); }

TAboutBox::TAboutBox(QWidget* owner) : TForm(owner) {
    buildLayout();
    guarded([this] { FormCreate(); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::buildLayout() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("About Pixane");
    setFixedSize(255, 211);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);  // outer bevel lowered, inner raised
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    Panel1->setGeometry(8, 8, 239, 163);

    Image1 = new QLabel(Panel1);
    Image1->setGeometry(10, 10, 60, 60);
    Image1->setAlignment(Qt::AlignCenter);

    ProductName = label(Panel1, 88, 8, "Product Name :-");
    Label1 = label(Panel1, 88, 25, "");

    Label3 = new LinkLabel(Panel1);
    Label3->move(88, 42);
    Label3->SetCaption(QStringLiteral("by the Pixane developers"));
    Label3->setToolTip(kFeedbackHint);

    Comments = label(Panel1, 4, 70, "Comments :-");
    Comments->setWordWrap(true);

    Label4 = new TLabel(Panel1);
    Label4->setText(kComment);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setGeometry(10, 86, 222, 52);

    Label2 = new LinkLabel(Panel1);
    Label2->move(88, 144);
    Label2->SetCaption(QStringLiteral("Check Version"));
    Label2->setToolTip(kVersionHint);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(97, 180, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus();

    connect(Label3, &LinkLabel::clicked, this, [this] { guarded([this] { Label3Click(); }); });
    connect(Label2, &LinkLabel::clicked, this, [this] { guarded([this] { Label2Click(); }); });
    connect(OKButton, &QPushButton::clicked, this,
            [this] { guarded([this] { SetModalResult(mrOk); }); });
}

std::string TAboutBox::GetVersionInfo(const std::string& fileName) {
    std::uint32_t handle = 0;
    const std::uint32_t size = GetFileVersionInfoSizeA(fileName.c_str(), &handle);
    if (size == 0) return {};
    std::vector<std::uint8_t> buffer(size);
    void* value = nullptr;
    std::uint32_t length = 0;
    // A block that went away or holds no fixed information reads as no version at all.
    if (!GetFileVersionInfoA(fileName.c_str(), handle, size, buffer.data()) ||
        !VerQueryValueA(buffer.data(), "\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return {};
    }
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, value, sizeof info);
    return std::to_string(info.dwFileVersionMS >> 16) + "." +
           std::to_string(info.dwFileVersionMS & 0xFFFF) + "." +
           std::to_string(info.dwFileVersionLS >> 16) + " (Build " +
           std::to_string(info.dwFileVersionLS & 0xFFFF) + ")";
}

std::string TAboutBox::ReplaceSpaces(const std::string& text, char c) {
    std::string result = text;
    for (char& ch : result) {
        if (ch == ' ') ch = c;
    }
    return result;
}

void TAboutBox::FormCreate() {
    setWindowTitle("About " + Application->Title());
    Label1->SetCaption(Application->Title() + " " +
                       QString::fromStdString(GetVersionInfo(programFileName())));
    Image1->setPixmap(largestImage(programIcon()));
    Image1->setScaledContents(true);
}

void TAboutBox::Label3Click() {
    const QSize screen = screenSize();
    const std::string link = std::string("mailto:") + FeedbackAddress +
                             "?Subject=" + Label1->Caption() + " Feedback + " +
                             std::to_string(screen.width()) + "X" + std::to_string(screen.height());
    if (confirmationDialog(msg::kLaunchEmailQuestion) != mrYes) return;
    if (ShellExecuteA(this, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL) < 32) {
        errorDialog(QString(msg::kEmailLaunchFailed) + FeedbackAddress);
    }
}

void TAboutBox::Label2Click() {
    const std::string version = ReplaceSpaces(GetVersionInfo(programFileName()), '_');
    const std::string link = std::string(VersionPageUrl) + version + ".html";
    if (confirmationDialog(msg::kLaunchBrowserQuestion) != mrYes) return;
    if (ShellExecuteA(this, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL) < 32) {
        errorDialog(msg::kBrowserLaunchFailed);
    }
}

// Centres the whole window, frame included. The frame is known only once a window has been
// shown; until then the owner's frame stands in for it, as the window manager draws both alike.
void TAboutBox::centreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QMargins frame;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QWidget* framed = frameGeometry() != geometry() ? this : owner;
    if (framed && framed->isVisible()) {
        const QRect outer = framed->frameGeometry();
        const QRect inner = framed->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QSize outerSize = size().grownBy(frame);
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - outerSize.width()) / 2,
         area.top() + (area.height() - outerSize.height()) / 2);
}

int TAboutBox::ShowModal() {
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    centreOnScreen();
    show();
    raise();
    activateWindow();
    QPointer<TAboutBox> alive(this);
    QEventLoop loop;
    if (isVisible()) {
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!alive) return mrCancel;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // Ended another way (the program quitting): as if the close box had been used.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return modalResult_;
}

void TAboutBox::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && modalLoop_) Close();
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    if (modalLoop_ && modalResult_ == mrNone) modalResult_ = mrCancel;
    TForm::closeEvent(event);
}

void TAboutBox::hideEvent(QHideEvent* event) {
    if (modalLoop_ && !event->spontaneous()) modalLoop_->quit();
    TForm::hideEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OKButton->click();
            return;
        case Qt::Key_Escape:  // no cancel button: Esc leaves the box open
            event->accept();
            return;
        default:
            TForm::keyPressEvent(event);
    }
}
