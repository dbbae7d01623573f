#include "platform/Application.h"

#include <QApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include "base/Exceptions.h"
#include "platform/Form.h"
#include "platform/MessageBoxes.h"
#include "platform/accessibility/AccessibleFactory.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
    Application = this;
    installAccessibility();
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    // Window captions are ours alone: no application name appended by the platform.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    if (mainWidget_) mainWidget_->setWindowIconText(title_);
}

void TApplication::SetIcon(const QIcon& icon) {
    icon_ = icon;
    QApplication::setWindowIcon(icon);
}

void TApplication::adoptForm(TForm* form, QWidget* widget) {
    forms_.push_back(widget);
    if (mainForm_) return;
    mainForm_ = form;
    mainWidget_ = widget;
    // The title names the program's task-bar entry, whatever the main window's caption says.
    widget->setWindowIconText(title_);
    widget->winId();  // the main window's handle exists before the next window is built
}

void TApplication::destroyForms() {
    while (!forms_.empty()) {
        QWidget* widget = forms_.back();
        forms_.pop_back();
        delete widget;
    }
    mainForm_ = nullptr;
    mainWidget_ = nullptr;
}

int TApplication::Run() {
    terminated_ = false;
    if (mainWidget_) {
        mainWidget_->show();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect frame = mainWidget_->frameGeometry();
            mainWidget_->move(screen->availableGeometry().center() - frame.center() +
                              mainWidget_->pos());
        }
    }
    const int code = QApplication::exec();
    terminated_ = true;
    return code;
}

void TApplication::Terminate() {
    terminated_ = true;
    QApplication::exit(0);
}

std::string TApplication::displayText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void TApplication::HandleException(std::exception_ptr error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        text = e.Message();
    } catch (const std::bad_alloc&) {
        text = EOutOfMemory("Out of memory").Message();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    MessageBoxRequest request;
    request.caption = title_;
    request.text = QString::fromUtf8(displayText(text));
    request.icon = MessageIcon::Error;
    // A box must never take down the program, whatever goes wrong inside it.
    try {
        showMessageBox(request);
    } catch (...) {
    }
}

void TApplication::handleExceptionLater(std::exception_ptr error) {
    QMetaObject::invokeMethod(
        qApp, [this, error] { HandleException(error); }, Qt::QueuedConnection);
}
