#pragma once
// One colour channel of a bit-field pixel: the mask selects the bits, the value is scaled to
// 0..255 with rounding, so that a full 5- or 6-bit channel gives 255, not 248 or 252.

#include <bit>
#include <cstdint>

class DibChannel {
public:
    DibChannel() = default;
    explicit DibChannel(std::uint32_t mask) : mask_(mask) {
        if (mask_ == 0) return;
        shift_ = std::countr_zero(mask_);
        max_ = mask_ >> shift_;
    }

    bool present() const { return mask_ != 0; }
    // Exactly eight contiguous bits: the value needs no scaling.
    bool isByte() const { return max_ == 0xFF; }
    int shift() const { return shift_; }

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (max_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint32_t max_ = 0;
};
