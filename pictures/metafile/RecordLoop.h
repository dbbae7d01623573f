#pragma once
// The record loop both readers share: read a record's header, check its size against the file
// and its type's smallest form, charge the budget, hand the record to its type's handler, tell
// the observer what became of it, and end playback where a record is malformed, ends the
// drawing or finds the budget spent. What differs between the formats (the header's layout,
// the table of handlers, the end record) is the Format's:
//
//   Format::kHeaderSize                  bytes of a record's header
//   Format::readHeader(LeReader&)        -> {type, size in bytes}
//   Format::kindOf(type)                 -> the type's row (with its handler), or null
//   Format::endsRecords(type)            the end record, read before its size is checked
//   Format::wellFormed(header, row, first)  the size fits the type; the first record's type
//   Format::name(type)                   the format's name of the type

#include <span>
#include <string>
#include <string_view>

#include "pictures/DecodeFailure.h"
#include "pictures/LeReader.h"
#include "pictures/metafile/MetafileData.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/RecordObserver.h"

// One record as its handler sees it.
class MetafileRecord {
public:
    MetafileRecord(MetafilePlayer& player, std::span<const std::uint8_t> bytes,
                   std::size_t headerSize, bool observed)
        : player(player), in(bytes), bytes(bytes), observed_(observed) {
        in.seek(headerSize);
    }

    // The record does not hold what its fields say (a count past its end): playback ends
    // here. A read past the record's end says the same.
    void malformed() { in.fail(); }
    // The end-of-file record: playback ends here, finished.
    void endDrawing() { ended_ = true; }
    // A bitmap of the record decoded: why it came back null, kept for the observer (only when
    // one listens).
    void bitmapDecoded(const DecodeFailure& failure) {
        if (failure && observed_) bitmapFailure_ = failure.reason;
    }
    std::string_view bitmapFailure() const { return bitmapFailure_; }

    RecordOutcome outcome(bool handled) const {
        if (in.failed()) return RecordOutcome::Malformed;
        if (ended_) return RecordOutcome::EndedDrawing;
        if (player.budget().spent()) return RecordOutcome::OutOfBudget;
        return handled ? RecordOutcome::Played : RecordOutcome::Skipped;
    }

    MetafilePlayer& player;
    LeReader in;  // over the whole record, positioned after its header
    std::span<const std::uint8_t> bytes;

private:
    bool ended_ = false;
    bool observed_;
    std::string bitmapFailure_;
};

using RecordHandler = void (*)(MetafileRecord&);

template <class Type>
struct RecordHeader {
    Type type;           // the enhanced record type or the Windows record function
    std::uint64_t size;  // in bytes
};

template <class Format>
PlayResult playRecords(const MetafileData& data, std::size_t offset, MetafilePlayer& player,
                       RecordObserver* observer) {
    const std::span<const std::uint8_t> all(data.bytes->data(), data.recordsEnd);
    bool first = true;
    while (offset <= all.size() && all.size() - offset >= Format::kHeaderSize) {
        LeReader headerReader(all.subspan(offset, Format::kHeaderSize));
        const auto header = Format::readHeader(headerReader);
        const auto* kind = Format::kindOf(header.type);
        const auto tell = [&](RecordOutcome outcome, std::string_view bitmapFailure = {}) {
            if (observer)
                observer->recordRead({header.type, Format::name(header.type), offset, header.size,
                                      outcome, bitmapFailure});
        };
        if (Format::endsRecords(header.type)) {
            tell(RecordOutcome::EndedDrawing);
            return PlayResult::Finished;
        }
        if (!Format::wellFormed(header, kind, first) || header.size > all.size() - offset) {
            tell(RecordOutcome::Malformed);
            return PlayResult::Malformed;
        }
        first = false;
        if (!player.budget().nextRecord()) {
            tell(RecordOutcome::OutOfBudget);
            return PlayResult::OverBudget;
        }
        MetafileRecord record(player, all.subspan(offset, header.size), Format::kHeaderSize,
                              observer != nullptr);
        if (kind) kind->handler(record);
        const RecordOutcome outcome = record.outcome(kind != nullptr);
        tell(outcome, record.bitmapFailure());
        if (outcome == RecordOutcome::Malformed) return PlayResult::Malformed;
        if (outcome == RecordOutcome::EndedDrawing) return PlayResult::Finished;
        offset += header.size;
    }
    return PlayResult::Finished;
}
