#pragma once
// Plays the records of an enhanced metafile on a player: one small handler per record type.

#include "pictures/metafile/MetafileData.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/RecordObserver.h"
#include "pictures/metafile/RecordReading.h"

PlayResult playEnhancedRecords(const MetafileData& data, MetafilePlayer& player,
                               RecordObserver* observer);

// An enhanced region (RGNDATA: header, then rectangles) as its rectangles in device units,
// each charged to the budget.
std::vector<QRectF> readEnhancedRegion(LeReader& in, std::uint64_t size, PlayBudget& budget);
