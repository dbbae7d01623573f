#include "pictures/metafile/MetafileLoader.h"

#include <cmath>

#include "base/Exceptions.h"
#include "base/Messages.h"
#include "pictures/GdiNames.h"
#include "pictures/LeReader.h"
#include "pictures/metafile/EmbeddedEnhanced.h"

namespace {

constexpr std::uint32_t kEmrHeader = 1;              // the type of the header record, the first
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kEnhancedHeaderRead = 100;
constexpr std::size_t kEmfMinimumHeader = 88;
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::size_t kWindowsHeader = 18;

[[noreturn]] void raiseInvalid() { throw EInvalidGraphic(msg::kMetafileInvalid); }

// Rounds to the nearest integer, ties to even, as every float-to-integer step of the program.
std::int64_t roundEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

EdgeRect readRect(LeReader& in) {
    EdgeRect r;
    r.left = in.s32();
    r.top = in.s32();
    r.right = in.s32();
    r.bottom = in.s32();
    return r;
}

bool isEnhanced(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= kEnhancedHeaderRead) return false;
    LeReader in(bytes);
    const std::uint32_t type = in.u32();
    in.seek(40);
    return type == kEmrHeader && in.u32() == kEmfSignature;
}

std::shared_ptr<MetafileData> readEnhanced(std::shared_ptr<const FileContent> bytes) {
    auto data = std::make_shared<MetafileData>();
    data->form = MetafileForm::Enhanced;
    LeReader in(*bytes);
    in.u32();  // type
    const std::uint32_t headerSize = in.u32();
    data->bounds = readRect(in);
    data->frame = readRect(in);
    in.u32();  // signature
    in.u32();  // version
    const std::uint32_t totalSize = in.u32();
    in.u32();  // record count: producers get it wrong, the records end at EOF
    data->handles = in.u16();
    in.seek(72);
    data->devicePixelsX = in.s32();
    data->devicePixelsY = in.s32();
    data->deviceMillimetresX = in.s32();
    data->deviceMillimetresY = in.s32();

    if (totalSize > bytes->size()) raiseReadError();
    if (totalSize < kEnhancedHeaderRead || headerSize < kEmfMinimumHeader || headerSize > totalSize)
        raiseInvalid();
    data->recordsBegin = 0;
    data->recordsEnd = totalSize;
    data->mmWidth = std::int64_t(data->frame.right) - data->frame.left;
    data->mmHeight = std::int64_t(data->frame.bottom) - data->frame.top;
    data->bytes = std::move(bytes);
    return data;
}

// An original that cannot be read leaves the converted records to be played.
std::shared_ptr<const MetafileData> readEmbedded(const FileContent& placeable) {
    auto original = embeddedEnhancedMetafile(placeable.span().subspan(kPlaceableHeader));
    if (!original) return nullptr;
    auto bytes = std::make_shared<const FileContent>(*original);
    if (!isEnhanced(*bytes)) return nullptr;
    try {
        return readEnhanced(std::move(bytes));
    } catch (const Exception&) {
        return nullptr;
    }
}

std::shared_ptr<MetafileData> readPlaceable(std::shared_ptr<const FileContent> bytes) {
    if (bytes->size() < kPlaceableHeader) raiseInvalid();
    LeReader in(*bytes);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= in.u16();
    in.seek(0);
    auto data = std::make_shared<MetafileData>();
    data->form = MetafileForm::Placeable;
    const std::uint32_t key = in.u32();
    in.u16();  // handle
    data->box.left = in.s16();
    data->box.top = in.s16();
    data->box.right = in.s16();
    data->box.bottom = in.s16();
    data->unitsPerInch = in.u16();
    in.u32();  // reserved
    if (key != kPlaceableKey || in.u16() != checksum) raiseInvalid();

    // The Windows metafile header that follows: type (memory or disk), header size in words
    // (always 9), version; the sizes after it are unreliable in real files and not needed.
    if (bytes->size() - kPlaceableHeader < kWindowsHeader) raiseInvalid();
    const std::uint16_t type = in.u16();
    const std::uint16_t headerWords = in.u16();
    const std::uint16_t version = in.u16();
    in.u32();  // size in words
    data->objects = in.u16();
    if ((type != MEMORYMETAFILE && type != DISKMETAFILE) || headerWords != 9 ||
        (version != METAVERSION100 && version != METAVERSION300))
        raiseInvalid();

    data->recordsBegin = kPlaceableHeader;
    data->recordsEnd = bytes->size();
    data->embedded = readEmbedded(*bytes);
    const double inch = data->unitsPerInch ? data->unitsPerInch : 96;
    data->mmWidth = roundEven((std::int64_t(data->box.right) - data->box.left) * 2540.0 / inch);
    data->mmHeight = roundEven((std::int64_t(data->box.bottom) - data->box.top) * 2540.0 / inch);
    data->bytes = std::move(bytes);
    return data;
}

// hundredths of a millimetre -> pixels of a device of the given size in pixels and millimetres.
int onDevice(std::int64_t mm, std::int32_t pixels, std::int32_t millimetres, double dpi) {
    const double perHundredth =
        millimetres > 0 ? double(pixels) / (double(millimetres) * 100.0) : dpi / 2540.0;
    return int(
        std::clamp<std::int64_t>(roundEven(double(mm) * perHundredth), INT32_MIN, INT32_MAX));
}

}  // namespace

std::shared_ptr<const MetafileData> readMetafile(std::shared_ptr<const FileContent> bytes) {
    if (!bytes) raiseInvalid();
    if (isEnhanced(*bytes)) return readEnhanced(std::move(bytes));
    return readPlaceable(std::move(bytes));
}

QSize metafilePixelSize(const MetafileData& data, const DisplayMetrics& display) {
    if (data.form == MetafileForm::Placeable && data.unitsPerInch != 0) {
        const auto perInch = [&](std::int64_t mm) {
            return int(std::clamp<std::int64_t>(roundEven(double(mm) * display.dpiY / 2540.0),
                                                INT32_MIN, INT32_MAX));
        };
        return {perInch(data.mmWidth), perInch(data.mmHeight)};
    }
    if (data.form == MetafileForm::Placeable)
        return {onDevice(data.mmWidth, display.pixelsX, display.millimetresX, display.dpiX),
                onDevice(data.mmHeight, display.pixelsY, display.millimetresY, display.dpiY)};
    return {onDevice(data.mmWidth, data.devicePixelsX, data.deviceMillimetresX, display.dpiX),
            onDevice(data.mmHeight, data.devicePixelsY, data.deviceMillimetresY, display.dpiY)};
}
