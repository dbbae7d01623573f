#pragma once
// A top-level window of the program. Closing the main window runs its close handler first and
// then ends the program; closing any other window only hides it.

#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Creation handler, run by TApplication::CreateForm once the layout exists.
    virtual void FormCreate() {}
    // Close handler of the main window; the first error raised here keeps the window open.
    virtual void FormClose() {}

    // Asks the window to close. For the main window: FormClose, then the program ends. The first
    // error from FormClose is passed on to the caller and the window stays open; at any later
    // close the program ends even if FormClose fails again.
    void Close();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeFailed_ = false;
};
