#pragma once
// The application object: title, main window, terminate flag, icon, window creation, the one
// guard every handler runs under, and the default error handler.

#include <QIcon>
#include <QString>
#include <exception>
#include <new>
#include <utility>
#include <vector>

class QWidget;
class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    TForm* MainForm() const { return mainForm_; }
    bool Terminated() const { return terminated_; }
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);

    // Builds a window of class T into ref: the reference is stored before any of the window's
    // code runs, then the layout is built (the constructor), then the creation handler runs under
    // the guard. The first window created becomes the main window. A failure while building the
    // layout clears the reference and is passed on.
    template <class T>
    void CreateForm(T*& ref);

    // Destroys the windows built by CreateForm, newest first.
    void destroyForms();

    // Shows the main window and runs the event loop until Terminate; returns the exit code.
    int Run();
    // Asks the loop to end (the main window has closed).
    void Terminate();

    // The default error handler: shows the current or given error in a box captioned with the
    // title and carries on.
    void HandleException(std::exception_ptr error);
    // Reports an error once the running paint (or other delicate work) has returned.
    void handleExceptionLater(std::exception_ptr error);

    // Runs f; whatever escapes goes to the default error handler. Qt never sees an exception.
    template <class F>
    void guard(F&& f) noexcept {
        try {
            std::forward<F>(f)();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }

    // The text the default handler shows for a message: "." appended when the last character
    // sorts after ".".
    static std::string displayText(const std::string& message);

private:
    void adoptForm(TForm* form, QWidget* widget);

    QString title_;
    QIcon icon_;
    TForm* mainForm_ = nullptr;
    QWidget* mainWidget_ = nullptr;
    bool terminated_ = false;
    std::vector<QWidget*> forms_;
};

extern TApplication* Application;

// Runs f under the application's guard.
template <class F>
void guarded(F&& f) noexcept {
    Application->guard(std::forward<F>(f));
}

template <class T>
void TApplication::CreateForm(T*& ref) {
    void* storage = ::operator new(sizeof(T));
    ref = static_cast<T*>(storage);
    try {
        new (storage) T();
    } catch (...) {
        ::operator delete(storage);
        ref = nullptr;
        throw;
    }
    adoptForm(ref, ref);
    guard([&] { ref->FormCreate(); });
}
