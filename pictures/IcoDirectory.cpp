#include "pictures/IcoDirectory.h"

#include <cstdlib>
#include <cstring>

#include "pictures/LeReader.h"

namespace {

// The depth that the image data itself declares; 0 when it cannot be told.
int imageBitCount(ByteSpan file, const IcoEntry& e) {
    if (!(e.offset <= file.size() && e.bytes <= file.size() - e.offset)) return 0;
    const ByteSpan image = file.subspan(e.offset, e.bytes);
    if (IcoDirectory::isPng(image)) return 32;
    LeReader r(image);
    const std::uint32_t headerSize = r.u32();
    r.seek(headerSize == 12 ? 10 : 14);
    const int bits = r.u16();
    return r.failed() ? 0 : bits;
}

}  // namespace

bool IcoDirectory::isPng(ByteSpan image) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return image.size() >= 8 && std::memcmp(image.data(), signature, 8) == 0;
}

std::vector<IcoEntry> IcoDirectory::read(ByteSpan file) {
    LeReader r(file);
    r.skip(4);
    const std::uint16_t count = r.u16();
    std::vector<IcoEntry> entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        IcoEntry e;
        e.width = r.u8();
        e.height = r.u8();
        const int colours = r.u8();
        r.skip(1);  // reserved
        r.skip(2);  // planes
        e.bitCount = r.u16();
        e.bytes = r.u32();
        e.offset = r.u32();
        if (r.failed()) break;
        if (e.width == 0) e.width = 256;
        if (e.height == 0) e.height = 256;
        if (const int bits = imageBitCount(file, e)) e.bitCount = bits;
        if (e.bitCount == 0)
            e.bitCount = colours == 0 ? 8 : colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
        entries.push_back(e);
    }
    return entries;
}

int IcoDirectory::choose(const std::vector<IcoEntry>& entries, QSize wanted) {
    int best = -1;
    int bestDistance = 0, bestBits = 0;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const IcoEntry& e = entries[i];
        const int distance =
            std::abs(e.width - wanted.width()) + std::abs(e.height - wanted.height());
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && e.bitCount > bestBits)) {
            best = i;
            bestDistance = distance;
            bestBits = e.bitCount;
        }
    }
    return best;
}
