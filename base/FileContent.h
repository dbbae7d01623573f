#pragma once
// The whole content of a file, read into memory that is not cleared first (a ByteBuffer), and held
// read-only by whatever was loaded from it. Decoders see it as a span of bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ByteBuffer.h"

class InputFile;

class FileContent {
public:
    FileContent() = default;
    // A copy of bytes made in memory (a picture held inside another one, a test's fixture).
    explicit FileContent(std::span<const std::uint8_t> bytes);

    // Reads an open file to its end rather than trusting its size: it may grow or shrink
    // meanwhile. Raises EOutOfMemory when it holds more than maxBytes, EReadError when a read
    // fails.
    static FileContent readWhole(const InputFile& file, std::int64_t maxBytes);

    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }
    std::uint8_t operator[](std::size_t at) const { return data()[at]; }
    std::span<const std::uint8_t> span() const { return {data(), size_}; }

private:
    ByteBuffer bytes_;
    std::size_t size_ = 0;
};
