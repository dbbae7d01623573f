#include "pictures/PixelBuffer.h"

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/ByteBuffer.h"

namespace {
// Free memory the heap keeps at its top rather than handing it back to the kernel, so that a frame
// for an ordinary screen (below kMappedBytes) is made again without page faults. glibc sets it to
// twice the mapping threshold whenever it moves that threshold itself; fixing the threshold
// leaves it at 128 KiB, and every freed frame or file buffer would then be faulted in afresh.
constexpr int kKeptFreeBytes = int(2 * kMappedBytes);

void release(void* buffer) { delete static_cast<ByteBuffer*>(buffer); }
}  // namespace

QImage newPixelImage(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return QImage(width, height, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows padded to 32 bits, as QImage lays them out itself.
    const std::int64_t bytesPerLine = ((std::int64_t(width) * depth + 31) / 32) * 4;
    const std::int64_t size = bytesPerLine * height;
    if (std::uint64_t(size) < kLargeBufferBytes || bytesPerLine > INT32_MAX)
        return QImage(width, height, format);

    auto buffer = std::make_unique<ByteBuffer>(std::size_t(size));
    if (!buffer->data()) return QImage();
    QImage image(buffer->data(), width, height, qsizetype(bytesPerLine), format, release,
                 buffer.get());
    if (!image.isNull()) buffer.release();
    return image;
}

void keepLargeBuffersMapped() {
    static std::once_flag fixed;
    std::call_once(fixed, [] {
        mallopt(M_MMAP_THRESHOLD, int(kMappedBytes));
        mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    });
}
