#pragma once
// The program's two show windows on an offscreen screen of a given size, driven by real key
// events, each step ending with the new frame painted. A run can compare showing with pictures
// prepared ahead (the program as it is) and without (every picture's work at its first draw).

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pictures/PictureWorker.h"
#include "platform/Application.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "selection/TfrmSelector.h"
#include "show/TfrmProjector.h"

// Call before the QApplication exists.
inline void useOffscreenScreen(const QTemporaryDir& dir, int width, int height) {
    const std::string config = dir.path().toStdString() + "/screen.json";
    std::ofstream(config) << "{\"screens\":[{\"name\":\"A\",\"x\":0,\"y\":0,\"width\":" << width
                          << ",\"height\":" << height
                          << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
}

inline void buildShowWindows(TApplication& app) {
    app.SetTitle("Pixane");
    app.CreateForm(frmSelector);
    app.CreateForm(frmProjector);
}

// "prepared" (the program as it is) or "unprepared" (the worker switched off).
inline const char* showMode() { return PictureWorker::enabled() ? "prepared" : "unprepared"; }

// Takes a leading --unprepared, which switches the worker off; returns the index of the first
// argument after it.
inline int takeModeOption(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--unprepared") {
        PictureWorker::setEnabled(false);
        return 2;
    }
    return 1;
}

// The Qt application and the program's show windows on an offscreen screen of the given size.
struct ShowBench {
    ShowBench(char** argv, int width, int height)
        : screen((useOffscreenScreen(dir, width, height), true)), qt(qtArgc, argv) {
        buildShowWindows(app);
    }
    ~ShowBench() { app.destroyForms(); }

    QTemporaryDir dir;
    bool screen;
    int qtArgc = 1;
    QApplication qt;
    TApplication app;
};

// Auto-repeat and shrink on, timer off: every step comes from a key.
inline void startShow(const std::vector<std::string>& slides) {
    frmSelector->cbAutoRepeat->SetChecked(true);
    frmSelector->cbShrinkToScreen->SetChecked(true);
    frmSelector->cbEnableTimer->SetChecked(false);
    frmSelector->lbSelectedPics->SetItems(slides);
    guarded([] { frmSelector->btnShowClick(); });
    while (frmProjector->Image1->waitingForPicture())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    frmProjector->Image1->repaint();
    QCoreApplication::processEvents();
}

// One Space on the projector; returns the seconds until the new slide has been painted (within
// the step when its work is done, else once the work has arrived), then lets the step end.
inline double timedStep() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::optional<Clock::time_point> shown;
    const QMetaObject::Connection watch =
        QObject::connect(frmProjector->Image1, &TImage::pictureShown, [&] {
            if (!shown) shown = Clock::now();
        });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(frmProjector, &press);
    while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(watch);
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(*shown - start).count();
}

inline double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
