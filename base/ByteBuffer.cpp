/*
 * Takes small buffers from the heap and large ones from a mapping of their own. block_.mapping
 * tells release() how to free them, and a move empties its source, so each block has one owner.
 */
#include "base/ByteBuffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}  // namespace

ByteBuffer::ByteBuffer(std::size_t size) {
    if (size == 0) return;
    if (size < kLargeBufferBytes) {
        block_.data = new (std::nothrow) std::uint8_t[size];  // default-initialised: not cleared
        if (block_.data) block_.size = size;
        return;
    }
    // Over-allocate by one huge page so that the buffer can start on a huge-page boundary.
    const std::size_t length = size + kHugePage;
    void* address =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return;
    // Rounds up to the next 2 MiB boundary: 0x201000 becomes 0x400000. At most one byte less than
    // a huge page is skipped, so size bytes still fit.
    auto* start = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(address) + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
    ::madvise(start, size, MADV_HUGEPAGE);  // a hint: no harm when refused
#endif
    block_ = {start, size, address, length};
}

ByteBuffer::~ByteBuffer() { release(block_); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : block_(std::exchange(other.block_, {})) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    // The inner exchange empties other, the outer one hands the old block to release().
    if (this != &other) release(std::exchange(block_, std::exchange(other.block_, {})));
    return *this;
}

void ByteBuffer::release(const Block& block) {
    if (block.mapping)
        ::munmap(block.mapping, block.mappingLength);
    else
        delete[] block.data;
}
