// Bitmap files, told to stop after as many questions as one of the file's bytes says, and the
// same bytes as a bitmap without file header split in two spans (as metafile records pass
// them), with small limits so that huge headers stay cheap.

#include <cstddef>
#include <cstdint>

#include "pictures/BmpFileReader.h"
#include "pictures/DibReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImageLimits limits{1 << 24, 4096, 1 << 22, 1 << 24};
    const ByteSpan bytes(data, size);
    BmpFileReader::decode(bytes, limits);
    if (size > 6) {
        int asked = 0;
        BmpFileReader::decode(bytes, limits, [&asked, data] { return ++asked > data[6] % 4; });
    }

    if (size > 14) {
        const ByteSpan dib = bytes.subspan(14);
        const std::size_t split = data[2] % (dib.size() + 1);
        DibReader::decodeSplit(dib.first(split), dib.subspan(split), limits);
        DibOptions icon;
        icon.iconImage = true;
        DibReader::decodePacked(dib, limits, icon);
    }
    return 0;
}
