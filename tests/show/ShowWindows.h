#pragma once
// The selection window and the projector, built as at start-up on a 1024 x 768 screen, with a
// folder for picture files and helpers to drive a show by clicks, ticks and keys.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/Screen.h"
#include "pictures/TPicture.h"
#include "platform/Application.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TTimer.h"
#include "selection/TfrmSelector.h"
#include "show/TfrmProjector.h"
#include "tests/pictures/SolidGraphic.h"
#include "tests/support/FakeMessageBoxes.h"

class ShowWindows : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
        setScreenSizeOverride(QSize(1024, 768));
        previous = Application;
        app = std::make_unique<TApplication>();
        app->SetTitle("Pixane");
        app->CreateForm(frmSelector);
        app->CreateForm(frmProjector);
        options(false, false, true, 5);
        boxes.shown.clear();
    }
    void TearDown() override {
        app->destroyForms();
        app.reset();
        Application = previous;
        setScreenSizeOverride(std::nullopt);
    }

    void options(bool repeat, bool shrink, bool timer, int seconds) {
        frmSelector->cbAutoRepeat->SetChecked(repeat);
        frmSelector->cbShrinkToScreen->SetChecked(shrink);
        frmSelector->cbEnableTimer->SetChecked(timer);
        frmSelector->seRunningTime->SetValue(seconds);
    }

    std::string path(const std::string& name) {
        return (dir.path() + "/" + name.c_str()).toStdString();
    }
    // A picture whose width tells the slides apart.
    std::string picture(int width, int height = 50) {
        return writeSolid(dir.path().toStdString(), std::to_string(width) + ".solid", width,
                          height);
    }
    void list(const std::vector<std::string>& entries) {
        frmSelector->lbSelectedPics->SetItems(entries);
    }

    void show() {
        guarded([] { frmSelector->btnShowClick(); });
    }
    void tick() { frmSelector->Timer->tick(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(frmProjector, k, modifiers);
    }

    // The width of the slide on screen; 0 when the screen is black.
    int onScreen() const { return frmProjector->Image1->Picture()->Width(); }
    bool projectorUp() const { return frmProjector->isVisible(); }
    bool timerArmed() const {
        return frmSelector->Timer->Enabled() && frmSelector->Timer->counting();
    }

    QTemporaryDir dir;
    FakeMessageBoxes boxes;
    TApplication* previous = nullptr;
    std::unique_ptr<TApplication> app;
};
