#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/Application.h"

namespace {
MessageBoxSeam* installedSeam = nullptr;

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Another box, else a visible window kept on top (the show asks for the keyboard as it opens, but
// its activation arrives later than an error of the same step), else the active window.
QWidget* frontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return window;
        }
    }
    return QApplication::activeWindow();
}

// Wide enough for the caption, as a box of the desktop is: the window manager's title bar needs
// room beside it for the window icon and up to three buttons (minimise, maximise, close: some
// managers show all three on a box whatever it asks for), each about as wide as the bar is high,
// and their margins. Measured in a bold face, as title bars are drawn, with a bar's width to spare
// for a manager whose face is wider than ours.
void makeRoomForCaption(QMessageBox& box, const QString& caption) {
    constexpr int kBarElements = 7;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int barHeight = metrics.height() + 7;
    int width = metrics.horizontalAdvance(caption) + kBarElements * barHeight;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() - 2 * barHeight);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

int showRealBox(const MessageBoxRequest& request) {
    QMessageBox box(qtIcon(request.icon), request.caption, request.text);
    std::vector<QPushButton*> buttons;
    for (const QString& caption : request.buttons) {
        buttons.push_back(box.addButton(caption, QMessageBox::AcceptRole));
    }
    if (request.defaultButton >= 0 && request.defaultButton < int(buttons.size())) {
        box.setDefaultButton(buttons[request.defaultButton]);
    }
    if (request.escapeButton >= 0 && request.escapeButton < int(buttons.size())) {
        box.setEscapeButton(buttons[request.escapeButton]);
    }
    makeRoomForCaption(box, request.caption);
    box.adjustSize();
    // Owned by the window in front, as a box of the desktop is, so that the window manager keeps it
    // above that window: a box without an owner would open hidden behind the full-screen,
    // stay-on-top show and take its keys unseen.
    if (QWidget* owner = frontWindow()) {
        box.winId();
        box.windowHandle()->setTransientParent(owner->windowHandle());
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        box.move(screen->geometry().center() - box.rect().center());
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) return int(i);
    }
    return request.escapeButton;
}
}  // namespace

int showMessageBox(const MessageBoxRequest& request) {
    if (installedSeam) return installedSeam->show(request);
    return showRealBox(request);
}

void showMessage(const QString& text) {
    MessageBoxRequest request;
    request.caption = Application ? Application->Title() : QString();
    request.text = text;
    showMessageBox(request);
}

void setMessageBoxSeam(MessageBoxSeam* seam) { installedSeam = seam; }
