/*
 * Drives the about box with real mouse and key events against recorded collaborators. The fixture
 * points the version lookup at the built program, fixes the screen size and holds fakes for
 * message boxes and the shell. A click on a link first asks for confirmation, which lands in
 * boxes.shown, and after a yes sends a request, which lands in shell.requests; a failed launch
 * adds an error box to boxes.shown. Both records keep growing within a test until it clears them,
 * so expected counts include earlier clicks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "about/LinkLabel.h"
#include "about/TAboutBox.h"
#include "base/Screen.h"
#include "platform/Application.h"
#include "platform/ProgramFile.h"
#include "platform/controls/TLabel.h"
#include "tests/about/FakeShell.h"
#include "tests/support/FakeMessageBoxes.h"

namespace {
// Has to equal the version block in the built program. The label text and the page name further
// down repeat it literally, so all of them change together.
const std::string kVersion = "2.1.0 (Build 60)";
// Stops where the click adds the screen size, so the full link ends in "Feedback + 1024X768".
// Blanks, brackets and the plus sign are expected unescaped.
const std::string kFeedbackLink =
    "mailto:feedback@example.com?Subject=Pixane 2.1.0 (Build 60) Feedback + ";

// Boxes are locals of the test bodies, so they are gone before the owner and the fakes declared
// here are destroyed.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program file as built, with the version block the build put into it.
        const QString program = QCoreApplication::applicationDirPath() + "/../pixane";
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(QFile::exists(program)) << "build the program first: " << program.toStdString();
        setProgramFileNameOverride(QFile::encodeName(program).toStdString());
        setScreenSizeOverride(QSize(1024, 768));
    }
    // The overrides are process-wide and would otherwise leak into whichever test runs next.
    void TearDown() override {
        setProgramFileNameOverride(std::nullopt);
        setScreenSizeOverride(std::nullopt);
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    QWidget owner;
    FakeMessageBoxes boxes;
    // Installs itself as the shell seam when constructed and removes itself when destroyed, so no
    // test has to register it. With no queued result it answers that the launch succeeded.
    FakeShell shell;
};
}  // namespace

TEST_F(AboutBoxTest, CreationShowsTitleAndVersionWithHintsOnTheTwoLinksOnly) {
    TAboutBox box(&owner);
    EXPECT_TRUE(box.isWindow());
    EXPECT_EQ(box.size(), QSize(255, 211));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());                // a dialog frame: fixed size,
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);     // a close box,
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);  // no minimise or maximise
    EXPECT_EQ(box.windowTitle(), "About Pixane");
    EXPECT_EQ(box.Label1->Caption(), "Pixane " + kVersion);
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_EQ(box.Image1->pixmap().size(), QSize(32, 32));  // the icon's largest image
    EXPECT_TRUE(box.Image1->hasScaledContents());
    EXPECT_EQ(box.Label2->toolTip(), "Click here to check if\nyou have the latest\nversion.");
    EXPECT_FALSE(box.Label3->toolTip().isEmpty());
    // findChildren searches recursively, so the labels inside Panel1 are covered as well as the
    // direct children.
    for (QWidget* child : box.findChildren<QWidget*>()) {
        if (child != box.Label2 && child != box.Label3) {
            EXPECT_TRUE(child->toolTip().isEmpty()) << child->metaObject()->className();
        }
    }

    // Both texts follow the application title.
    Application->SetTitle("Diaporama");
    // The title is put back before the checks because Application is shared with later tests. The
    // box still says "Diaporama" afterwards, which shows that it took its texts while being
    // created.
    TAboutBox renamed(&owner);
    Application->SetTitle("Pixane");
    EXPECT_EQ(renamed.windowTitle(), "About Diaporama");
    EXPECT_EQ(renamed.Label1->Caption(), "Diaporama " + kVersion);
}

TEST_F(AboutBoxTest, ControlsStandWhereDesignedWithTheirTexts) {
    TAboutBox box(&owner);
    EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 239, 163));
    EXPECT_EQ(box.Panel1->frameShadow(), QFrame::Sunken);  // outer bevel lowered, inner raised
    EXPECT_EQ(box.Panel1->frameShape(), QFrame::Box);
    EXPECT_FALSE(box.Panel1->autoFillBackground());  // the colour of its parent
    EXPECT_EQ(box.OKButton->parentWidget(), &box);
    EXPECT_EQ(box.OKButton->geometry(), QRect(97, 180, 75, 25));
    EXPECT_EQ(box.OKButton->text(), "OK");
    EXPECT_EQ(box.Image1->geometry(), QRect(10, 10, 60, 60));

    // Positions are relative to Panel1, not to the box. Panel1 stands at (8, 8), so Label2 at (88,
    // 144) appears at (96, 152) in the box.
    const struct {
        QLabel* label;
        QPoint at;
        QString text;
    } labels[] = {
        {box.ProductName, {88, 8}, "Product Name :-"},
        {box.Label1, {88, 25}, "Pixane 2.1.0 (Build 60)"},
        {box.Comments, {4, 70}, "Comments :-"},
        {box.Label4,
         {10, 86},
         "Please click on my name above to send me feedback on this program.  Ensure you have "
         "the latest version of this program by visiting the website link."},
        {box.Label2, {88, 144}, "Check Version"},
    };
    for (const auto& row : labels) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(row.label->parentWidget(), box.Panel1);
        EXPECT_EQ(row.label->pos(), row.at);
        EXPECT_EQ(row.label->text(), row.text);
    }
    EXPECT_EQ(box.Label4->size(), QSize(222, 52));
    EXPECT_TRUE(box.Label4->wordWrap());
    // Masks out the vertical flags, so only the horizontal alignment is pinned down.
    EXPECT_EQ(box.Label4->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // The two links look alike, and like links: underlined, in the link colour, a hand cursor.
    EXPECT_FALSE(box.Label3->text().isEmpty());
    EXPECT_EQ(box.Label3->parentWidget(), box.Panel1);
    for (LinkLabel* link : {box.Label3, box.Label2}) {
        EXPECT_TRUE(link->font().underline());
        // Compared with the box's own palette instead of a fixed colour, so the check holds under
        // any desktop theme.
        EXPECT_EQ(link->palette().color(QPalette::WindowText), box.palette().color(QPalette::Link));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(box.Label2->font(), box.Label3->font());
    // An ordinary label has to differ from the links; otherwise the colour check above would also
    // pass if everything were drawn in one colour.
    EXPECT_NE(box.ProductName->palette().color(QPalette::WindowText),
              box.Label2->palette().color(QPalette::WindowText));
}

TEST_F(AboutBoxTest, FeedbackLinkIsTakenLiterallyWithTheScreenSizeOfTheClick) {
    TAboutBox box(&owner);
    // No answer is queued, and the confirmation then counts as a yes, so the request goes through.
    click(box.Label3);
    // Fatal, because the lines below index the first request and would read past the end of an
    // empty vector.
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file, kFeedbackLink + "1024X768");
    EXPECT_EQ(shell.requests[0].operation, "open");
    EXPECT_EQ(shell.requests[0].parameters, "");
    EXPECT_EQ(shell.requests[0].directory, "");
    EXPECT_EQ(shell.requests[0].showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(shell.requests[0].owner, &box);

    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageBoxRequest& confirm = boxes.shown[0];
    EXPECT_EQ(confirm.caption, "Confirm");
    EXPECT_EQ(confirm.text, "Do you want to launch your email application?");
    EXPECT_EQ(confirm.icon, MessageIcon::Question);
    EXPECT_EQ(confirm.buttons, QStringList({"&Yes", "&No"}));
    // Default and escape are indexes into the button list: Enter means 0, "&Yes", and Esc means 1,
    // "&No".
    EXPECT_EQ(confirm.defaultButton, 0);
    EXPECT_EQ(confirm.escapeButton, 1);

    // The same box is clicked again after the screen has changed, so a size remembered at creation
    // would still give 1024X768 and fail.
    setScreenSizeOverride(QSize(1920, 1200));
    click(box.Label3);
    ASSERT_EQ(shell.requests.size(), 2u);
    EXPECT_EQ(shell.requests[1].file, kFeedbackLink + "1920X1200");
}

TEST_F(AboutBoxTest, VersionLinkIsNamedAfterTheFileVersionNotTheLabel) {
    TAboutBox box(&owner);
    // With the label overwritten, a page name built from its caption would contain "changed". The
    // expected name comes from the file version with blanks turned into underscores: "2.1.0 (Build
    // 60)" gives "2.1.0_(Build_60).html".
    box.Label1->SetCaption(QStringLiteral("changed"));
    click(box.Label2);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file,
              std::string(TAboutBox::VersionPageUrl) + "2.1.0_(Build_60).html");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Do you want to launch your web browser?");
}

// A missing version is an empty string and not an error: the caption keeps the blank that
// separates title and version, and the page name shrinks to ".html".
TEST_F(AboutBoxTest, FileWithoutVersionBlockGivesTitleAndSpaceAndABareVersionPage) {
    setProgramFileNameOverride(std::nullopt);  // the test program carries no block
    TAboutBox box(&owner);
    EXPECT_EQ(box.Label1->Caption(), "Pixane ");
    click(box.Label2);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].file, std::string(TAboutBox::VersionPageUrl) + ".html");
    EXPECT_EQ(TAboutBox::GetVersionInfo("/nonexistent/pixane"), "");
}

// The one box expected per link is the confirmation itself; declining adds no error box. The shell
// requests are not cleared between the links, so the check in the second round covers both.
TEST_F(AboutBoxTest, DecliningEitherLinkLaunchesAndShowsNothing) {
    TAboutBox box(&owner);
    for (LinkLabel* link : {box.Label3, box.Label2}) {
        boxes.shown.clear();
        boxes.answers = {1};  // "&No"; Esc and the close box give the escape button, the same
        click(link);
        EXPECT_TRUE(shell.requests.empty());
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
}

TEST_F(AboutBoxTest, LaunchFailureShowsTheErrorDialogAndTheLinkCanBeTriedAgain) {
    TAboutBox box(&owner);
    const struct {
        LinkLabel* link;
        QString text;
    } rows[] = {
        {box.Label3, "Failed to launch email program.Manually send email to feedback@example.com"},
        {box.Label2, "Failed to launch web browser"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        boxes.shown.clear();
        // Queued for two clicks: the first launch takes the failure, the second the success. The
        // boxes shown are then confirmation, error, confirmation, which makes the counts 2 and 3.
        shell.results = {kShellNoAssociation, kShellOpened};
        click(row.link);
        ASSERT_EQ(boxes.shown.size(), 2u);
        const MessageBoxRequest& error = boxes.shown[1];
        EXPECT_EQ(error.caption, "Error");
        EXPECT_EQ(error.text, row.text);
        EXPECT_EQ(error.icon, MessageIcon::Error);
        EXPECT_EQ(error.buttons, QStringList({"OK"}));

        click(row.link);  // the second try succeeds: only its confirmation is shown
        EXPECT_EQ(boxes.shown.size(), 3u);
    }
}

// ShowModal blocks until the box closes, so each row's action has to be queued beforehand and runs
// from inside the modal loop.
TEST_F(AboutBoxTest, ShowModalEndsOnOkEnterAndTheCloseBoxButNotOnEscOrALink) {
    const struct {
        const char* what;
        std::function<void(TAboutBox&)> act;
        int result;
    } rows[] = {
        {"OK button", [](TAboutBox& b) { click(b.OKButton); }, mrOk},
        {"Enter", [](TAboutBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, mrOk},
        {"keypad Enter on the OK button",
         [](TAboutBox& b) { QTest::keyClick(b.OKButton, Qt::Key_Enter, Qt::KeypadModifier); },
         mrOk},
        {"close box", [](TAboutBox& b) { b.close(); }, mrCancel},
        {"Esc, a link, then OK",
         [](TAboutBox& b) {
             QTest::keyClick(&b, Qt::Key_Escape);
             click(b.Label2);
             // Esc and the link have both been handled by now, and the box has to be still open
             // for the OK click to supply the result.
             EXPECT_TRUE(b.isVisible());
             click(b.OKButton);
         },
         mrOk},
    };
    owner.show();  // a shown owner tells the box how wide the window frame is
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TAboutBox box(&owner);
        bool wasModal = false;
        QRect shownAt;
        // The captured values are read after ShowModal returns, when the box is hidden and no
        // longer modal, so they have to be recorded here, before the action closes it.
        QTimer::singleShot(0, &box, [&] {
            wasModal = QApplication::activeModalWidget() == &box;
            shownAt = box.frameGeometry();
            row.act(box);
        });
        // Passing the box as context cancels this timer when the box is destroyed at the end of
        // the row, so it cannot fire during a later one.
        QTimer::singleShot(5000, &box, [&] { box.hide(); });  // a box that failed to close
        EXPECT_EQ(box.ShowModal(), row.result);
        EXPECT_TRUE(wasModal);
        // Centred on the 1024 x 768 screen, frame and all.
        EXPECT_LE((shownAt.center() - QRect(0, 0, 1024, 768).center()).manhattanLength(), 1)
            << shownAt.x() << "," << shownAt.y();
        EXPECT_FALSE(box.isVisible());
    }
}

// Each blank is replaced one for one, including leading, trailing and repeated ones, while tabs
// and line breaks stay: two leading blanks become two underscores.
TEST(AboutBox, ReplaceSpacesReplacesSpacesOnly) {
    const struct {
        std::string text, expected;
    } rows[] = {
        {"2.1.0 (Build 60)", "2.1.0_(Build_60)"},
        {"", ""},
        {"  a\tb\n ", "__a\tb\n_"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TAboutBox::ReplaceSpaces(row.text, '_'), row.expected);
    }
}
