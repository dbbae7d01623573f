/*
 * Lays out a text record at its mapped reference point, moves the current position if the layout
 * asks for it, and draws the run under the clip.
 */
#include <cmath>
#include <optional>

#include "pictures/GdiNames.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PlayerGeometry.h"

using namespace playerGeometry;

// --- text ----------------------------------------------------------------------------------

void MetafilePlayer::textOut(QPointF reference, const QString& text, const TextOptions& options) {
    if (dc_.rop2 == R2_NOP) return;
    // Paid before layout; the extra one makes even empty text cost something.
    if (!budget_.charge(std::int64_t(text.size() + 1) * PlayBudget::kPathElement)) return;
    const QTransform t = logicalToOutput();
    const QPointF origin = t.map((dc_.textAlign & TA_UPDATECP) ? dc_.position : reference);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || !inUniverse(origin)) return;
    const LaidOutText laidOut = layOutText(text, options, dc_, t, origin, fonts_, budget_);
    if (budget_.spent()) return;  // laid out in part, or let go of: playback ends here
    if (laidOut.nextPosition) dc_.position = *laidOut.nextPosition;

    const bool clipped = (options.flags & ETO_CLIPPED) && options.box;
    const std::optional<QPainterPath> savedClip = dc_.clip;
    const std::uint64_t savedClipId = dc_.clipId;
    // The box narrows the clip for this text alone, so clip and id are saved first and put back
    // together after drawing.
    if (clipped) intersectClipRect(*options.box);
    applyClip();
    backend_.drawText(laidOut.run);
    if (clipped) {
        dc_.clip = savedClip;
        dc_.clipId = savedClipId;
    }
}
