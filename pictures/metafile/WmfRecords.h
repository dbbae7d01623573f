#pragma once
// Plays the records of a Windows metafile (after the placeable header) on a player: one small
// handler per record function.

#include "pictures/metafile/MetafileData.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/RecordObserver.h"
#include "pictures/metafile/RecordReading.h"

PlayResult playWindowsRecords(const MetafileData& data, MetafilePlayer& player,
                              RecordObserver* observer);
