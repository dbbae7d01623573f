#pragma once
// The output fonts of one playback, by the logical font and the scales they were made for:
// making one matches its face through fontconfig and measures it, far more than a text record
// is charged, so a file that writes thousands of records in one font makes it once. Each font
// made is charged at that cost, so faces that match nothing cannot be asked for without end.

#include <QFont>
#include <map>
#include <tuple>

#include "pictures/metafile/GdiObject.h"
#include "pictures/metafile/PlayBudget.h"

class FontCache {
public:
    // As outputFont; a font not made before is charged. Out of budget: the default font.
    QFont font(const LogFont& logical, double yScale, double xScale, PlayBudget& budget);

private:
    // What outputFont reads of the logical font, and the scales.
    using Key = std::tuple<QString, double, double, int, bool, bool, bool, int, double, double>;
    // Enough for any honest file; a file of more fonts than this starts the cache afresh.
    static constexpr std::size_t kMaxFonts = 256;
    std::map<Key, QFont> fonts_;
};
