#include "pictures/metafile/MetafilePlayback.h"

#include <cmath>

#include "pictures/metafile/EmfRecords.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/WmfRecords.h"

namespace {

QRectF playRect(const QRect& rect) {
    return QRectF(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
}

double perMm(std::int32_t pixels, std::int32_t millimetres) {
    return pixels > 0 && millimetres > 0 ? double(pixels) / millimetres : 96 / 25.4;
}

PlayResult playEnhanced(const MetafileData& data, DrawBackend& backend, const QRect& rect,
                        PlayBudget& budget, RecordObserver* observer) {
    MetafilePlayer::Setup setup;
    setup.pixelsPerMm = QPointF(perMm(data.devicePixelsX, data.deviceMillimetresX),
                                perMm(data.devicePixelsY, data.deviceMillimetresY));
    setup.objectSlots = data.handles;
    // The frame, in reference device pixels, onto the rectangle.
    const QRectF frame(QPointF(data.frame.left * setup.pixelsPerMm.x() / 100,
                               data.frame.top * setup.pixelsPerMm.y() / 100),
                       QPointF(data.frame.right * setup.pixelsPerMm.x() / 100,
                               data.frame.bottom * setup.pixelsPerMm.y() / 100));
    const QRectF target = playRect(rect);
    const double sx = frame.width() != 0 ? target.width() / frame.width() : 1;
    const double sy = frame.height() != 0 ? target.height() / frame.height() : 1;
    setup.deviceToOutput = QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx,
                                      target.top() - frame.top() * sy);
    backend.setWholePixelLines(false);
    MetafilePlayer player(backend, setup, budget);
    return playEnhancedRecords(data, player, observer);
}

// The picture's extent in whole display pixels, and that as a fraction of its exact extent: the
// viewport the system's conversion gives the window rounds the picture's size to whole pixels of
// the display, while the frame it maps onto the rectangle keeps the exact size.
double wholeDisplayPixels(std::int64_t hundredthsOfMm, std::int32_t pixels,
                          std::int32_t millimetres) {
    return std::round(double(hundredthsOfMm) * perMm(pixels, millimetres) / 100);
}

double wholePixelShare(std::int64_t hundredthsOfMm, std::int32_t pixels, std::int32_t millimetres) {
    const double exact = double(hundredthsOfMm) * perMm(pixels, millimetres) / 100;
    const double whole = wholeDisplayPixels(hundredthsOfMm, pixels, millimetres);
    return exact != 0 && whole != 0 && std::isfinite(exact) ? whole / exact : 1;
}

// The conversion records text without spacing of its own with the spacing the font gives it at
// the picture's size on the display, which the playback then carries onto the output.
double spacingScale(double wholeDisplay, double output) {
    const double scale = wholeDisplay / output;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

PlayResult playWindows(const MetafileData& data, DrawBackend& backend, const QRect& rect,
                       const DisplayMetrics& display, PlayBudget& budget,
                       RecordObserver* observer) {
    MetafilePlayer::Setup setup;
    setup.objectSlots = data.objects;
    setup.windowToViewportOnly = true;
    backend.setWholePixelLines(true);
    MetafilePlayer player(backend, setup, budget);
    DeviceContext& dc = player.dc();
    const QRectF target = playRect(rect);
    dc.mapMode = MM_ANISOTROPIC;
    dc.viewportOrg = target.topLeft();
    dc.viewportExt = QPointF(
        target.width() * wholePixelShare(data.mmWidth, display.pixelsX, display.millimetresX),
        target.height() * wholePixelShare(data.mmHeight, display.pixelsY, display.millimetresY));
    dc.textSpacingScale = QPointF(
        spacingScale(wholeDisplayPixels(data.mmWidth, display.pixelsX, display.millimetresX),
                     std::abs(dc.viewportExt.x())),
        spacingScale(wholeDisplayPixels(data.mmHeight, display.pixelsY, display.millimetresY),
                     std::abs(dc.viewportExt.y())));
    dc.windowOrg = QPointF(data.box.left, data.box.top);
    dc.windowExt = QPointF(data.box.right - data.box.left, data.box.bottom - data.box.top);
    return playWindowsRecords(data, player, observer);
}

}  // namespace

PlayResult playMetafile(const MetafileData& data, DrawBackend& backend, const QRect& rect,
                        const DisplayMetrics& display, const std::function<bool()>& abandoned,
                        RecordObserver* observer) {
    if (rect.width() <= 0 || rect.height() <= 0) return PlayResult::Finished;
    PlayBudget budget(abandoned);
    if (data.embedded) return playEnhanced(*data.embedded, backend, rect, budget, observer);
    return data.form == MetafileForm::Enhanced
               ? playEnhanced(data, backend, rect, budget, observer)
               : playWindows(data, backend, rect, display, budget, observer);
}
