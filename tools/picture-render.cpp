// picture-render FILE OUT.png [--screen WxH] [--shrink]
// Loads one picture through the picture holder as the show does (preloaded, then copied into the
// holder on screen) and draws it as the show would: at natural size, or with --shrink at the size
// the shrink-to-screen fit gives for the screen (default 1920x1080). Writes what it drew as PNG,
// or only draws when OUT is "none" (for timing), and prints WIDTHxHEIGHT. A failure prints
// "ClassName: message" and exits 1. Runs headless.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Exceptions.h"
#include "base/Messages.h"
#include "pictures/TPicture.h"
#include "show/FitToScreen.h"

namespace {
struct Arguments {
    std::string file;
    std::string out;
    QSize screen{1920, 1080};
    bool shrink = false;
};

bool parseScreen(const char* text, QSize& screen) {
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0)
        return false;
    screen = QSize(width, height);
    return true;
}

bool parseArguments(int argc, char** argv, Arguments& arguments) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shrink") == 0) {
            arguments.shrink = true;
        } else if (std::strcmp(argv[i], "--screen") == 0) {
            if (++i == argc || !parseScreen(argv[i], arguments.screen)) return false;
        } else if (positional == 0) {
            arguments.file = argv[i];
            ++positional;
        } else if (positional == 1) {
            arguments.out = argv[i];
            ++positional;
        } else {
            return false;
        }
    }
    return positional == 2;
}

// Returns the size drawn.
QSize render(const Arguments& arguments) {
    TPicture preloaded;
    preloaded.LoadFromFile(arguments.file);
    TPicture shown;
    shown.Assign(&preloaded);

    QSize size(shown.Width(), shown.Height());
    if (arguments.shrink) {
        const FittedSize fit = fitToScreen(shown.Width(), shown.Height(), arguments.screen);
        size = QSize(fit.width, fit.height);
    }
    QImage canvas;
    if (!size.isEmpty()) {
        canvas = QImage(size, QImage::Format_RGB32);
        if (canvas.isNull()) throw EOutOfMemory(msg::kOutOfMemory);
        canvas.fill(Qt::black);  // the projector's background
        QPainter painter(&canvas);
        shown.Draw(painter, canvas.rect());
    }
    if (arguments.out != "none" && !canvas.isNull() &&
        !canvas.save(QString::fromLocal8Bit(arguments.out.c_str()), "PNG"))
        raiseFCreate(arguments.out);
    return size;
}
}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: picture-render FILE OUT.png|none [--screen WxH] [--shrink]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const QSize size = render(arguments);
        std::printf("%dx%d\n", size.width(), size.height());
        return 0;
    } catch (const Exception& error) {
        std::printf("%s: %s\n", error.ClassName(), error.Message().c_str());
    } catch (const std::bad_alloc&) {
        std::printf("EOutOfMemory: %s\n", msg::kOutOfMemory);
    }
    return 1;
}
