#pragma once
// The work one playback of a metafile may do, so that no file can hold the thread that paints
// for long: every record, path element, curve segment, region rectangle, bitmap pixel and the
// rasterising of every outline is charged in units of roughly a nanosecond of this machine's
// drawing, against one deterministic limit. The clock is only a backstop, read at every record.
// Once spent, playback stops where it is and keeps what it drew.

#include <QElapsedTimer>
#include <cstdint>

class PlayBudget {
public:
    // Costs, in units.
    static constexpr std::int64_t kRecord = 100;
    static constexpr std::int64_t kPathElement = 200;
    static constexpr std::int64_t kCurveSegment = 100;
    static constexpr std::int64_t kRegionRect = 300;
    static constexpr std::int64_t kBitmapPixel = 4;
    static constexpr std::int64_t kEdgeRow = 60;      // one outline edge over one device row
    static constexpr std::int64_t kThinLineRow = 8;   // a one-pixel line over one device row
    static constexpr std::int64_t kCoveredPixel = 1;  // pixels a fill or blit paints
    // Pairs of edges crossing the same row: the scan converter sorts them, row by row, and
    // smoothing keeps a cell list per row on top.
    static constexpr std::int64_t kHardCrossingsPerUnit = 4;
    static constexpr std::int64_t kAntialiasCell = 12;

    static constexpr std::int64_t kLimit = 400'000'000;
    static constexpr std::int64_t kMaxMilliseconds = 4000;

    PlayBudget() { clock_.start(); }

    // Before each record: charges it and reads the clock.
    bool nextRecord() {
        if (!spent_ && clock_.elapsed() > kMaxMilliseconds) spent_ = true;
        return charge(kRecord);
    }
    // Charges units; false (and spent from then on) when they do not fit what is left.
    bool charge(std::int64_t units) {
        if (spent_) return false;
        if (units > kLimit - used_) {
            spent_ = true;
            return false;
        }
        used_ += units;
        return true;
    }
    bool spent() const { return spent_; }
    std::int64_t left() const { return spent_ ? 0 : kLimit - used_; }

private:
    std::int64_t used_ = 0;
    bool spent_ = false;
    QElapsedTimer clock_;
};
