// Program start-up: the application object, the three windows in their order, the loop.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/DisplayGuard.h"
#include "app/Startup.h"
#include "base/Messages.h"
#include "pictures/PictureWorker.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    // The program reads no command line: Qt gets the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication::setApplicationName("Pixane");
    QApplication::setDesktopFileName("Pixane");
    DisplayGuard displayGuard;
    QApplication qtApp(qtArgc, qtArgv);
    displayGuard.opened();
    qtApp.setQuitOnLastWindowClosed(false);

    TApplication app;
    app.SetTitle(msg::kApplicationTitle);
    try {
        createProgramWindows(app);
    } catch (...) {
        app.HandleException(std::current_exception());
        return 1;
    }
    const int code = app.Run();
    app.destroyForms();
    // Work still running on the picture worker is for slides no one will see, and may take a
    // while to notice: the program ends without waiting for it (Qt's teardown would).
    if (PictureWorker::busy()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
