#include "pictures/BmpFileReader.h"

#include "pictures/LeReader.h"

namespace {
// The bitmap after the file header and where its pixels start within it, or the failure of the
// file header itself.
struct FileHeader {
    DibReader::Result failure;
    ByteSpan dib;
    std::uint64_t pixelOffset = 0;
};

FileHeader readFileHeader(ByteSpan file) {
    FileHeader header;
    if (file.size() < BmpFileReader::kFileHeaderSize) {
        header.failure.failure = {DecodeKind::StreamRead, "the file header is cut off"};
        return header;
    }
    LeReader r(file);
    const std::uint8_t b = r.u8(), m = r.u8();
    if (b != 'B' || m != 'M') {
        header.failure.failure = {DecodeKind::Invalid, "no BM signature"};
        return header;
    }
    r.skip(8);  // file size and two reserved words: often wrong, never needed
    const std::uint32_t pixelOffset = r.u32();
    header.dib = file.subspan(BmpFileReader::kFileHeaderSize);
    // An offset that cannot be right (zero, or inside the file header) is ignored by decodeAt.
    header.pixelOffset = pixelOffset >= BmpFileReader::kFileHeaderSize
                             ? pixelOffset - BmpFileReader::kFileHeaderSize
                             : 0;
    return header;
}
}  // namespace

DibReader::Result BmpFileReader::decode(ByteSpan file, const ImageLimits& limits,
                                        const std::function<bool()>& stop) {
    if (file.empty()) return {};
    const FileHeader header = readFileHeader(file);
    if (!header.failure.ok()) return header.failure;
    DibReader::Options options;
    options.stop = stop;
    return DibReader::decodeAt(header.dib, header.pixelOffset, limits, options);
}

DibReader::Result BmpFileReader::inspect(ByteSpan file, const ImageLimits& limits) {
    if (file.empty()) return {};
    const FileHeader header = readFileHeader(file);
    if (!header.failure.ok()) return header.failure;
    return DibReader::inspectAt(header.dib, header.pixelOffset, limits);
}
