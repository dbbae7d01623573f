#pragma once
// A selection window built as start-up builds it, in a picture folder of its own, with stored
// settings equal to the window's state at load (so that loading them changes nothing).

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/TAboutBox.h"
#include "platform/Application.h"
#include "selection/TfrmSelector.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/support/FileFixtures.h"

inline std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

class SelectorFixture : public ::testing::Test {
protected:
    SelectorFixture() : folderPath(realPath(folder.path())) {
        char cwd[PATH_MAX];
        previousCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        const char* xdg = getenv("XDG_CONFIG_HOME");
        previousXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    }
    ~SelectorFixture() override {
        const bool ended = app && app->Terminated();
        if (app) app->destroyForms();
        app.reset();
        Application = previousApplication;
        frmSelector = nullptr;
        // The boxes of this window went with it.
        AboutBox = previousAboutBox;
        // A program that ended asked Qt to quit, which would end every later modal loop at once;
        // a loop run to its end clears that request.
        if (ended) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        if (chdir(previousCwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previousCwd;
        if (previousXdg) {
            setenv("XDG_CONFIG_HOME", previousXdg->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    // Empty files are enough: the window never opens them.
    void files(const std::vector<std::string>& names) {
        for (const std::string& name : names) writeFile(folder / name, "");
    }

    // Builds the window in the picture folder, as the main window of an application of its own.
    void open() { openIn(folderPath); }
    template <class T = TfrmSelector>
    T* openIn(const std::string& start) {
        EXPECT_EQ(chdir(start.c_str()), 0) << start;
        storeLoadState(start);
        app = std::make_unique<TApplication>();
        app->SetTitle("Pixane");
        T* window = nullptr;
        app->CreateForm(window);
        EXPECT_NE(window, nullptr);
        frmSelector = window;
        form = window;
        return window;
    }

    std::vector<QString> boxTexts() const {
        std::vector<QString> texts;
        for (const MessageBoxRequest& box : boxes.shown) texts.push_back(box.text);
        return texts;
    }

    TemporaryFolder folder;
    std::string folderPath;
    FakeMessageBoxes boxes;
    TfrmSelector* form = nullptr;

private:
    void storeLoadState(const std::string& start) {
        std::filesystem::create_directories(config / "pixane");
        writeFile(config / "pixane/user.reg",
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Pixane\\Settings]\n"
                  "\"Dir\"=\"" +
                      start +
                      "\"\n"
                      "\"cbAR\"=dword:00000000\n\"cbSTS\"=dword:00000000\n"
                      "\"cbET\"=dword:00000000\n\"seRT\"=dword:00000000\n");
    }

    TemporaryFolder config;
    TApplication* previousApplication = Application;
    TAboutBox* previousAboutBox = AboutBox;
    std::unique_ptr<TApplication> app;
    std::string previousCwd;
    std::optional<std::string> previousXdg;
};
