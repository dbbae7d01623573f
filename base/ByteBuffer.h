#pragma once
// Bytes of a size fixed when made, not cleared: whoever asked for them fills them. A fresh buffer
// of tens of megabytes costs one page fault per 4 KiB page when first written, which for a 36 MB
// file read whole is three quarters of the read; large buffers are therefore mapped on their own,
// in huge pages where the system offers them, and go back to the system when freed.

#include <cstddef>
#include <cstdint>

// From this size on a buffer is mapped on its own; below it the ordinary heap is as good.
inline constexpr std::size_t kLargeBufferBytes = std::size_t(8) << 20;

class ByteBuffer {
public:
    ByteBuffer() = default;
    // Null data when the memory is not available.
    explicit ByteBuffer(std::size_t size);
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    std::uint8_t* data() const { return block_.data; }
    std::size_t size() const { return block_.size; }

private:
    struct Block {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        void* mapping = nullptr;  // the whole mapping, when mapped on its own
        std::size_t mappingLength = 0;
    };
    static void release(const Block& block);

    Block block_;
};
