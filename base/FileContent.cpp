/*
 * Fills a ByteBuffer from a span or from an open file. The buffer may be larger than its content,
 * so size_ alone says how many bytes are valid. Memory that cannot be had raises std::bad_alloc,
 * while passing maxBytes raises EOutOfMemory.
 */
#include "base/FileContent.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/Exceptions.h"
#include "base/InputFile.h"
#include "base/Messages.h"

namespace {
ByteBuffer buffer(std::size_t size) {
    ByteBuffer bytes(size);
    if (size != 0 && !bytes.data()) throw std::bad_alloc();
    return bytes;
}
}  // namespace

FileContent::FileContent(std::span<const std::uint8_t> bytes)
    : bytes_(buffer(bytes.size())), size_(bytes.size()) {
    if (!bytes.empty()) std::memcpy(bytes_.data(), bytes.data(), bytes.size());
}

FileContent FileContent::readWhole(const InputFile& file, std::int64_t maxBytes) {
    if (file.size() > maxBytes) throw EOutOfMemory(msg::kOutOfMemory);
    // One byte over the size, so that a file that grew is seen at once.
    std::size_t capacity = std::size_t(file.size()) + 1;
    FileContent content;
    content.bytes_ = buffer(capacity);
    for (;;) {
        // A full buffer cannot show whether the file has ended, so it grows first. A 1000-byte
        // file starts with 1001; if that fills up, the next capacity is 2 * 1001 + 4096 = 6098, or
        // maxBytes if less.
        if (content.size_ == capacity) {
            if (std::int64_t(capacity) >= maxBytes) throw EOutOfMemory(msg::kOutOfMemory);
            capacity =
                std::size_t(std::min<std::int64_t>(std::int64_t(capacity) * 2 + 4096, maxBytes));
            ByteBuffer larger = buffer(capacity);
            std::memcpy(larger.data(), content.bytes_.data(), content.size_);
            content.bytes_ = std::move(larger);
        }
        const ssize_t got =
            ::read(file.fd(), content.bytes_.data() + content.size_, capacity - content.size_);
        if (got < 0) {
            // A signal interrupted the read before any byte arrived; it is simply tried again.
            if (errno == EINTR) continue;
            raiseReadError();
        }
        if (got == 0) break;
        content.size_ += std::size_t(got);
    }
    return content;
}
