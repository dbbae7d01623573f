#include "platform/controls/FittingFont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

namespace {
// A narrow face of the sans-serif letter forms that the window's face has.
constexpr const char* kNarrowFace = "Nimbus Sans Narrow";
constexpr int kSmallestPixels = 7;  // below this a count is no longer read at a glance

bool fits(const QFont& font, const QStringList& texts, int width) {
    const QFontMetrics metrics(font);
    return std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= width;
    });
}
}  // namespace

QFont fontThatFits(const QFont& preferred, const QStringList& texts, int width) {
    if (fits(preferred, texts, width)) return preferred;
    QFont narrow = preferred;
    narrow.setFamilies({QString::fromLatin1(kNarrowFace)});
    // A face that is not installed falls back to another (and the family may carry its foundry
    // in brackets): only the face asked for is taken.
    if (QFontInfo(narrow).family().startsWith(QLatin1String(kNarrowFace)) &&
        fits(narrow, texts, width))
        return narrow;
    QFont smaller = preferred;
    for (int pixels = preferred.pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller, texts, width)) break;
    }
    return smaller;
}
