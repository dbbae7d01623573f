#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>

#include "base/Exceptions.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/support/FakeMessageBoxes.h"

struct TextCase {
    const char* message;
    const char* shown;
};

class DisplayTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayTextTest, AppendsFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(TApplication::displayText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayTextTest,
                         ::testing::Values(TextCase{"", ""}, TextCase{"Done.", "Done."},
                                           TextCase{"Trailing blank ", "Trailing blank "},
                                           TextCase{"Ends in a letter", "Ends in a letter."},
                                           TextCase{"I/O error 5", "I/O error 5."},
                                           TextCase{"Question?", "Question?."},
                                           TextCase{"Comma,", "Comma,"}));

TEST(DefaultErrorHandler, ShowsOneErrorBoxCaptionedWithTheTitle) {
    FakeMessageBoxes boxes;
    guarded([] { throw EReadError("Stream read error"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Pixane");
    EXPECT_EQ(boxes.shown[0].text, "Stream read error.");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.shown[0].buttons, QStringList{"OK"});
}

TEST(DefaultErrorHandler, DropsTheSilentAbortAndCatchesForeignErrors) {
    FakeMessageBoxes boxes;
    guarded([] { throw EAbort(); });
    EXPECT_TRUE(boxes.shown.empty());
    guarded([] { throw std::runtime_error("foreign"); });
    guarded([] { throw 42; });
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(DefaultErrorHandler, ReleasesTheMouseCapture) {
    FakeMessageBoxes boxes;
    QWidget widget;
    widget.show();
    widget.grabMouse();
    guarded([] { throw Exception("x"); });
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(DefaultErrorHandler, ReportsALaterErrorAfterTheCurrentWorkHasReturned) {
    FakeMessageBoxes boxes;
    Application->handleExceptionLater(std::make_exception_ptr(EJPEG("JPEG error #1")));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, 2000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "JPEG error #1.");
}

TEST(ExceptionTree, CatchingAClassCatchesItsDescendants) {
    EXPECT_THROW(throw EJPEG("x"), EInvalidGraphic);
    EXPECT_THROW(throw EReadError("x"), EStreamError);
    EXPECT_THROW(throw EFCreateError("x"), EStreamError);
    EXPECT_THROW(throw EZeroDivide("x"), EMathError);
    bool invalidGraphic = false;
    try {
        throw EFOpenError("x");
    } catch (const EInvalidGraphic&) {
        invalidGraphic = true;
    } catch (const Exception&) {
    }
    EXPECT_FALSE(invalidGraphic);
    EXPECT_STREQ(EWriteError("x").ClassName(), "EWriteError");
}

TEST(ExceptionTree, InOutErrorsCarryErrnoOrTheirOwnText) {
    EXPECT_EQ(EInOutError(ENOENT).Message(), "File not found");
    EXPECT_EQ(EInOutError(EACCES).Message(), "Access denied");
    EXPECT_EQ(EInOutError(EIO).Message(), "I/O error 5");
    EXPECT_EQ(EInOutError(EIO).ErrorCode(), EIO);
}
