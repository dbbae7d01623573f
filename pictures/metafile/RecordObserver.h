#pragma once
// What playback tells about each record it reads, for tests and the trace tool: the record's
// type by the format's name, where it lies, its size and what became of it. Playback without
// an observer pays one test of a pointer per record.

#include <cstdint>
#include <string>
#include <string_view>

// How playback of a whole file ended.
enum class PlayResult { Finished, Malformed, OverBudget };

// What became of one record.
enum class RecordOutcome {
    Played,        // its handler ran to the end
    Skipped,       // a type the player does not draw, passed over
    Malformed,     // its bytes do not hold what its fields say: playback ends with it
    EndedDrawing,  // the end-of-file record: playback ends, finished
    OutOfBudget,   // the budget ran out in or before it: what was drawn is kept, playback ends
};

struct RecordEvent {
    std::uint32_t type = 0;  // the enhanced record type or the Windows record function
    std::string_view name;   // the format's name of the type ("EMR_POLYGON16", "META_POLYGON")
    std::size_t offset = 0;  // from the start of the file
    std::uint64_t size = 0;  // in bytes, as the record's header gives it
    RecordOutcome outcome = RecordOutcome::Played;
    std::string_view bitmapFailure;  // why a bitmap the record holds came back null, if one did
};

class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    // Once per record read, in file order, after the record has been played or refused.
    virtual void recordRead(const RecordEvent& event) = 0;
};

// "@108 EMR_RECTANGLE 24 played": offset, name, size, outcome; a type the format does not name
// as "unnamed 0x00C8"; a bitmap that could not be drawn with its reason after the outcome, as
// "@340 EMR_STRETCHDIBITS 120 played (bitmap: no bitmap in the record)".
std::string describeRecord(const RecordEvent& event);
