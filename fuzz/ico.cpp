// Icon files: the building of the drawn image, with small limits, told to stop after as many
// questions as one of the file's bytes says.

#include <cstddef>
#include <cstdint>

#include "pictures/IcoImage.h"
#include "pictures/IconMetrics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImageLimits limits{1 << 24, 4096, 1 << 22, 1 << 24};
    int questions = size > 0 ? data[size / 2] : 0;
    IcoImage::build(ByteSpan(data, size), standardIconSize(), limits,
                    [&questions] { return questions-- == 0; });
    return 0;
}
