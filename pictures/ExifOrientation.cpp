#include "pictures/ExifOrientation.h"

#include <cstring>
#include <span>

namespace {

constexpr std::uint8_t kMarker = 0xff, kSoi = 0xd8, kApp1 = 0xe1, kSos = 0xda, kEoi = 0xd9;
constexpr std::uint16_t kOrientationTag = 0x0112, kShortType = 3;
constexpr std::size_t kEntrySize = 12;
constexpr char kExifName[6] = {'E', 'x', 'i', 'f', 0, 0};

// A TIFF structure in either byte order, every read bounded by the block.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

    bool readByteOrder() {
        if (tiff_.size() < 8) return false;
        if (tiff_[0] == 'I' && tiff_[1] == 'I') little_ = true;
        else if (tiff_[0] == 'M' && tiff_[1] == 'M') little_ = false;
        else return false;
        return u16(2) == 42;
    }
    bool within(std::uint64_t offset, std::uint64_t length) const {
        return offset <= tiff_.size() && length <= tiff_.size() - offset;
    }
    // Callers check within() first.
    std::uint32_t u16(std::size_t at) const {
        return little_ ? tiff_[at] | tiff_[at + 1] << 8 : tiff_[at] << 8 | tiff_[at + 1];
    }
    std::uint32_t u32(std::size_t at) const {
        return little_ ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    }

private:
    std::span<const std::uint8_t> tiff_;
    bool little_ = true;
};

int orientationInTiff(std::span<const std::uint8_t> tiff) {
    TiffReader in(tiff);
    if (!in.readByteOrder()) return 1;
    const std::uint32_t directory = in.u32(4);
    if (!in.within(directory, 2)) return 1;
    const std::uint32_t count = in.u16(directory);
    // Only entries that the block holds in full: a count too large stops at the block's end.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = std::uint64_t(directory) + 2 + std::uint64_t(i) * kEntrySize;
        if (!in.within(entry, kEntrySize)) return 1;
        if (in.u16(entry) != kOrientationTag) continue;
        if (in.u16(entry + 2) != kShortType || in.u32(entry + 4) != 1) return 1;
        const std::uint32_t value = in.u16(entry + 8);  // a short sits at the start of the field
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

}  // namespace

int jpegExifOrientation(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    if (size < 4 || file[0] != kMarker || file[1] != kSoi) return 1;
    // The segments before the first scan; each step moves past one whole segment, so the walk
    // ends within the file.
    std::size_t at = 2;
    while (size - at >= 4) {
        if (file[at] != kMarker) return 1;
        const std::uint8_t marker = file[at + 1];
        if (marker == kMarker) {  // fill byte
            ++at;
            continue;
        }
        if (marker == kSos || marker == kEoi) return 1;
        const std::size_t length = std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || length > size - at - 2) return 1;
        const std::span<const std::uint8_t> payload = file.subspan(at + 4, length - 2);
        if (marker == kApp1 && payload.size() >= sizeof kExifName &&
            std::memcmp(payload.data(), kExifName, sizeof kExifName) == 0)
            return orientationInTiff(payload.subspan(sizeof kExifName));
        at += 2 + length;
    }
    return 1;
}
