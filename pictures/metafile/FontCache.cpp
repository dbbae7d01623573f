/*
 * Looks a font up by its full key and makes it only on a miss, charging the budget before the work
 * starts.
 */
#include "pictures/metafile/FontCache.h"

#include "pictures/metafile/TextFont.h"

QFont FontCache::font(const LogFont& lf, double yScale, double xScale, PlayBudget& budget) {
    const Key key{lf.face,      lf.height,    lf.width,   lf.weight, lf.italic,
                  lf.underline, lf.strikeOut, lf.quality, yScale,    xScale};
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    if (!budget.charge(PlayBudget::kFontLookup)) return QFont();
    // Callers hold copies, so clearing takes no font from them.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    return fonts_.emplace(key, outputFont(lf, yScale, xScale)).first->second;
}
