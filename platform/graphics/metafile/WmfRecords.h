#pragma once
// Plays the records of a Windows metafile (after the placeable header) on a player: one small
// handler per record function.

#include "platform/graphics/metafile/MetafileData.h"
#include "platform/graphics/metafile/MetafilePlayer.h"
#include "platform/graphics/metafile/RecordReading.h"

PlayResult PlayWindowsRecords(const MetafileData& data, MetafilePlayer& player);
