#pragma once
// A bounded little-endian reader over a byte span. A read past the end yields zero and sets a
// sticky failure flag, so a parser can read a whole header and check once.

#include <cstdint>
#include <span>

class DibByteReader {
public:
    explicit DibByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    std::uint64_t position() const { return pos_; }
    std::uint64_t remaining() const { return bytes_.size() - pos_; }
    bool failed() const { return failed_; }

    // Moves to off; an offset past the end fails and leaves the position at the end.
    void seek(std::uint64_t off) {
        if (off <= bytes_.size()) {
            pos_ = off;
        } else {
            pos_ = bytes_.size();
            failed_ = true;
        }
    }
    void skip(std::uint64_t len) {
        if (len <= remaining())
            pos_ += len;
        else
            seek(bytes_.size() + 1);
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

private:
    std::uint64_t take(unsigned len) {
        if (failed_ || len > remaining()) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < len; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += len;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::uint64_t pos_ = 0;
    bool failed_ = false;
};
