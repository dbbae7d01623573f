#include "pictures/BmpFileReader.h"

#include "pictures/LeReader.h"

DibReader::Result BmpFileReader::decode(ByteSpan file, const ImageLimits& limits) {
    DibReader::Result result;
    if (file.empty()) return result;
    if (file.size() < kFileHeaderSize) {
        result.failure = DibReader::Failure::StreamRead;
        result.reason = "the file header is cut off";
        return result;
    }
    LeReader r(file);
    const std::uint8_t b = r.u8(), m = r.u8();
    if (b != 'B' || m != 'M') {
        result.failure = DibReader::Failure::Invalid;
        result.reason = "no BM signature";
        return result;
    }
    r.skip(8);  // file size and two reserved words: often wrong, never needed
    const std::uint32_t pixelOffset = r.u32();

    const ByteSpan dib = file.subspan(kFileHeaderSize);
    // An offset that cannot be right (zero, or inside the file header) is ignored by decodeAt.
    const std::uint64_t offset = pixelOffset >= kFileHeaderSize ? pixelOffset - kFileHeaderSize : 0;
    return DibReader::decodeAt(dib, offset, limits);
}
