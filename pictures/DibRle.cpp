// Run-length compressed 4- and 8-bit bitmaps, as an explicit state machine writing straight into
// the output rows. Lenient choices, each pinned by a test:
//  - pixels that the data never sets (skipped by a delta, an early end of line or of bitmap, or
//    data that stops early) keep index 0, as missing pixel bytes are zero elsewhere;
//  - a run or literal that passes the end of its row is cut at the row's end (no wrapping);
//  - a delta that leaves the picture ends decoding, as does the end of the data.

#include <algorithm>
#include <cstring>

#include "pictures/DibPixels.h"

namespace {

enum class RleState { Command, Literal, Delta, Done };

// Commands between two questions to stop: each writes at most a run of 255 pixels.
constexpr unsigned kCommandsPerStopCheck = 1u << 16;

class RleDecoder {
public:
    RleDecoder(const DibPixelJob& job, QImage& out)
        : job_(job),
          data_(job.pixels),
          width_(job.width),
          height_(job.height),
          nibbles_(job.header.bitCount == 4),
          bits_(out.bits()),
          bytesPerLine_(out.bytesPerLine()) {}

    // False when the job's stop ended it part-way.
    bool run() {
        RleState state = RleState::Command;
        unsigned steps = 0;
        while (state != RleState::Done) {
            if (++steps == kCommandsPerStopCheck) {
                if (dibAsked(job_)) return false;
                steps = 0;
            }
            switch (state) {
                case RleState::Command:
                    state = command();
                    break;
                case RleState::Literal:
                    state = literal();
                    break;
                case RleState::Delta:
                    state = delta();
                    break;
                case RleState::Done:
                    break;
            }
        }
        return true;
    }

private:
    bool has(std::uint64_t len) const { return len <= data_.size() - pos_; }

    RleState command() {
        if (y_ >= height_ || !has(2)) return RleState::Done;
        const int count = data_[pos_];
        const std::uint8_t value = data_[pos_ + 1];
        pos_ += 2;
        if (count > 0) {
            fill(count, value);
            return RleState::Command;
        }
        switch (value) {
            case 0:
                x_ = 0, ++y_;
                return RleState::Command;  // end of line
            case 1:
                return RleState::Done;  // end of bitmap
            case 2:
                return RleState::Delta;
            default:
                literalCount_ = value;
                return RleState::Literal;
        }
    }

    // A run of count pixels; 4-bit runs alternate the value's two nibbles.
    void fill(int count, std::uint8_t value) {
        uchar* row = line();
        const int end = std::min(width_, x_ + count);
        if (!nibbles_) {
            if (end > x_) std::memset(row + x_, value, static_cast<std::size_t>(end - x_));
        } else {
            for (int i = 0; x_ + i < end; ++i) row[x_ + i] = (i & 1) ? value & 0x0F : value >> 4;
        }
        x_ = std::min(width_, x_ + count);  // what passes the row's end is dropped
    }

    // count pixels given one by one, padded to a whole 16-bit word.
    RleState literal() {
        const std::uint64_t bytes = nibbles_ ? (literalCount_ + 1) / 2 : literalCount_;
        const std::uint64_t padded = (bytes + 1) & ~std::uint64_t{1};
        const std::uint64_t present = std::min<std::uint64_t>(bytes, data_.size() - pos_);
        uchar* row = line();
        int i = 0;
        if (!nibbles_) {
            i = static_cast<int>(present);
            const int end = std::min(width_, x_ + i);
            if (end > x_) std::memcpy(row + x_, &data_[pos_], static_cast<std::size_t>(end - x_));
        }
        for (; i < literalCount_ && (nibbles_ ? i / 2 : i) < static_cast<int>(present); ++i) {
            const std::uint8_t b = data_[pos_ + (nibbles_ ? i / 2 : i)];
            if (x_ + i < width_) row[x_ + i] = nibbles_ ? ((i & 1) ? b & 0x0F : b >> 4) : b;
        }
        x_ = std::min(width_, x_ + i);
        if (i < literalCount_ || !has(padded)) return RleState::Done;
        pos_ += padded;
        return RleState::Command;
    }

    RleState delta() {
        if (!has(2)) return RleState::Done;
        x_ += data_[pos_];
        y_ += data_[pos_ + 1];
        pos_ += 2;
        return x_ > width_ || y_ >= height_ ? RleState::Done : RleState::Command;
    }

    // The output row of the current stored row (stored bottom-up).
    uchar* line() { return bits_ + static_cast<qsizetype>(height_ - 1 - y_) * bytesPerLine_; }

    const DibPixelJob& job_;
    ByteSpan data_;
    std::uint64_t pos_ = 0;
    int width_, height_;
    bool nibbles_;
    int x_ = 0, y_ = 0;
    int literalCount_ = 0;
    uchar* bits_;
    qsizetype bytesPerLine_;
};

}  // namespace

bool dibDecodeRle(const DibPixelJob& job, QImage& out) {
    // Cleared a band at a time, asking between bands: clearing a large picture takes a while.
    const auto lineBytes = static_cast<std::uint64_t>(out.bytesPerLine());
    const int bandRows = int(std::max<std::uint64_t>(1, kDibBytesPerStopCheck / lineBytes));
    for (int y = 0; y < out.height(); y += bandRows) {
        if (y > 0 && dibAsked(job)) return false;
        const int rows = std::min(bandRows, out.height() - y);
        std::memset(out.scanLine(y), 0, static_cast<std::size_t>(lineBytes) * unsigned(rows));
    }
    return RleDecoder(job, out).run();
}
