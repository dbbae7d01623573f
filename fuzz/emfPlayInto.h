#pragma once
// What both metafile fuzz targets do with a file: load it, then play it through the painter
// backend at the size of a real screen, where the costs of drawing show as they do in the show
// (at a thumbnail's size, an outline that would take a minute to fill takes no time). Load
// errors are expected; anything else is a finding.

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <span>

#include "base/Exceptions.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"

// The sanitizer's allocator hands freed pages back to the system every 100 ms instead of
// keeping them, and keeps allocation stacks of 10 frames: a run of minutes meets the memory
// limit through what it keeps (the stacks of every allocation site it has seen among them),
// not through what any input holds. (Each target is built from one file that includes this.)
extern "C" const char* __asan_default_options() {
    return "allocator_release_to_os_interval_ms=100:malloc_context_size=10";
}

inline void startFuzzApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // The font database allocates once for the process on first use: loaded here, before the
    // first input, so that leak detection does not take it for the input's.
    QFontDatabase::families();
}

inline void loadAndPlay(std::span<const std::uint8_t> file) {
    try {
        const auto metafile = readMetafile(std::make_shared<const FileContent>(file));
        static QImage canvas(1024, 768, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        PainterBackend backend(painter);
        playMetafile(*metafile, backend, canvas.rect());
    } catch (const Exception&) {
    }
    // What the show's event loop does between slides: Qt's font cache lets go of the fonts no
    // one uses on a timer, and without it every face an input names would stay for the run.
    QCoreApplication::processEvents();
}
