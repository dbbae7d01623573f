#pragma once
// The work one playback of a metafile may do, so that no file can hold the thread that paints
// for long: every record, path element, curve segment, region rectangle, bitmap pixel and the
// rasterising of every outline is charged in units of roughly a nanosecond of this machine's
// drawing, against one deterministic limit. The clock is only a backstop, read at every record
// and every millisecond or so of charged work; so is the question whether anyone still wants
// the picture (work let go of on the worker stops within a few milliseconds). Once spent,
// playback stops where it is and keeps what it drew.

#include <QElapsedTimer>
#include <cstdint>
#include <functional>

class PlayBudget {
public:
    // Costs, in units.
    static constexpr std::int64_t kRecord = 100;
    static constexpr std::int64_t kPathElement = 200;
    static constexpr std::int64_t kCurveSegment = 100;
    static constexpr std::int64_t kRegionRect = 300;
    // A rectangle that a union of region pieces may give, paid before the union is built.
    static constexpr std::int64_t kRegionUnionRect = 30;
    static constexpr std::int64_t kBitmapPixel = 4;
    static constexpr std::int64_t kEdgeRow = 60;      // one outline edge over one device row
    static constexpr std::int64_t kThinLineRow = 8;   // a one-pixel line over one device row
    static constexpr std::int64_t kCoveredPixel = 1;  // pixels a fill or blit paints
    // Pairs of edges crossing the same row: the scan converter sorts them, row by row, and
    // smoothing keeps a cell list per row on top.
    static constexpr std::int64_t kHardCrossingsPerUnit = 4;
    static constexpr std::int64_t kAntialiasCell = 12;
    // Text: a grapheme cluster placed, and each unit of it shaped, beyond the element that
    // every unit pays.
    static constexpr std::int64_t kTextCluster = 1000;
    static constexpr std::int64_t kTextUnit = 100;
    // A unit of text shaped whole, once to measure and once to draw, in fallback faces where
    // the font lacks its characters.
    static constexpr std::int64_t kTextShapedUnit = 1500;
    // A font made from a logical one (matching the face, measuring it), when not cached.
    static constexpr std::int64_t kFontLookup = 200'000;
    // A clip handed to the painter again: per element of its outline.
    static constexpr std::int64_t kClipElement = 60;

    static constexpr std::int64_t kLimit = 400'000'000;
    static constexpr std::int64_t kMaxMilliseconds = 1000;

    // abandoned: asked now and then; once true, playback stops as if the budget were spent.
    explicit PlayBudget(std::function<bool()> abandoned = {}) : abandoned_(std::move(abandoned)) {
        clock_.start();
    }

    // Before each record: charges it and reads the clock.
    bool nextRecord() {
        if (!spent_) checkpoint();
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
        if (used_ >= nextCheckpoint_) checkpoint();
        return !spent_;
    }
    bool spent() const { return spent_; }
    std::int64_t left() const { return spent_ ? 0 : kLimit - used_; }

private:
    static constexpr std::int64_t kCheckpointUnits = 1'000'000;

    void checkpoint() {
        nextCheckpoint_ = used_ + kCheckpointUnits;
        if (clock_.elapsed() > kMaxMilliseconds || (abandoned_ && abandoned_())) spent_ = true;
    }

    std::int64_t used_ = 0;
    std::int64_t nextCheckpoint_ = kCheckpointUnits;
    bool spent_ = false;
    QElapsedTimer clock_;
    std::function<bool()> abandoned_;
};
