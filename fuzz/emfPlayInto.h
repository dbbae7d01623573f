#pragma once
// What both metafile fuzz targets do with a file: load it, then play it into a small picture
// through the painter backend. Load errors are expected; anything else is a finding.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/graphics/metafile/MetafileLoader.h"
#include "platform/graphics/metafile/MetafilePlayback.h"
#include "platform/graphics/metafile/PainterBackend.h"

inline void startFuzzApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
}

inline void loadAndPlay(Bytes file) {
    try {
        const auto metafile = ReadMetafile(std::make_shared<const Bytes>(std::move(file)));
        QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        PainterBackend backend(painter);
        PlayMetafile(*metafile, backend, canvas.rect());
    } catch (const Exception&) {
    }
}
