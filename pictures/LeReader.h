#pragma once
// A bounded little-endian reader over a span of bytes with a sticky failure flag: a read past the
// end returns 0 and marks the reader failed, so a handler reads all its fields and checks once.

#include <cstdint>
#include <span>

class LeReader {
public:
    explicit LeReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }
    std::size_t size() const { return bytes_.size(); }

    // Marks the bytes as not holding what they claim (a count that cannot fit), as a read past
    // the end would.
    void fail() { failed_ = true; }

    void seek(std::size_t offset) {
        if (offset > bytes_.size())
            failed_ = true;
        else
            offset_ = offset;
    }
    void skip(std::size_t count) {
        if (count > remaining())
            failed_ = true;
        else
            offset_ += count;
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
    float f32() {
        const std::uint32_t bits = u32();
        float value;
        static_assert(sizeof value == sizeof bits);
        __builtin_memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The next count bytes (empty and failed when fewer remain).
    std::span<const std::uint8_t> bytes(std::size_t count) {
        if (count > remaining()) {
            failed_ = true;
            return {};
        }
        auto part = bytes_.subspan(offset_, count);
        offset_ += count;
        return part;
    }

private:
    std::uint64_t take(std::size_t count) {
        if (count > remaining()) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= std::uint64_t(bytes_[offset_ + i]) << (8 * i);
        offset_ += count;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};
