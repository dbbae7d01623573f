// Icon files: the load check and the building of the drawn image, with small limits.

#include <cstddef>
#include <cstdint>

#include "pictures/IcoImage.h"
#include "pictures/IconMetrics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImageLimits limits{1 << 24, 4096, 1 << 22, 1 << 24};
    IcoImage::build(ByteSpan(data, size), standardIconSize(), limits);
    return 0;
}
