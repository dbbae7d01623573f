#pragma once
// The About box: name and version from the program file's own version block, and two links:
// feedback by e-mail and the web page of this version.

#include <string>

#include "about/AboutLinks.h"
#include "platform/Form.h"
#include "platform/ModalResult.h"

class QEventLoop;
class QFrame;
class QLabel;
class QPushButton;
class TLabel;
class LinkLabel;

class TAboutBox : public TForm {
    Q_OBJECT
public:
    // For TApplication::CreateForm, which runs the creation handler itself.
    TAboutBox();
    // A box of the given owner (destroyed with it); the creation handler runs here, under the
    // guard, as part of building the box.
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    // The two links' ends, set when the program is built.
    static constexpr const char* FeedbackAddress = PIXANE_FEEDBACK_ADDRESS;
    static constexpr const char* VersionPageUrl = PIXANE_VERSION_PAGE_URL;

    // Controls.
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* Label1 = nullptr;
    LinkLabel* Label3 = nullptr;
    TLabel* Comments = nullptr;
    TLabel* Label4 = nullptr;
    LinkLabel* Label2 = nullptr;
    QPushButton* OKButton = nullptr;

    // "major.minor.release (Build build)" of the file's version, or "" when it has none.
    static std::string GetVersionInfo(const std::string& fileName);
    // A copy of text with every space replaced by c.
    static std::string ReplaceSpaces(const std::string& text, char c);

    void FormCreate() override;
    void Label3Click();
    void Label2Click();

    // Shows the box modally until OK, Enter or the close box ends it; returns mrOk, or mrCancel
    // for the close box. The box is hidden afterwards, not destroyed.
    int ShowModal();
    // A result other than mrNone ends the modal showing.
    void SetModalResult(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void centreOnScreen();

    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
};

extern TAboutBox* AboutBox;
