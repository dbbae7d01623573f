#include "pictures/SharedBitmaps.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
// A file at most this fraction of its decoded size is worth comparing against.
constexpr qsizetype kSmallFileRatio = 16;

// Pictures may load on any thread.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Entries go when the last picture holding their image does; the list holds only live ones
// after each call.
std::vector<std::weak_ptr<const DecodedBitmap>>& registry() {
    static std::vector<std::weak_ptr<const DecodedBitmap>> entries;
    return entries;
}

void dropExpired(std::vector<std::weak_ptr<const DecodedBitmap>>& entries) {
    std::erase_if(entries, [](const auto& entry) { return entry.expired(); });
}
}  // namespace

std::shared_ptr<const DecodedBitmap> SharedBitmaps::find(ByteSpan file) {
    const std::lock_guard lock(registryMutex());
    auto& entries = registry();
    dropExpired(entries);
    for (const auto& entry : entries) {
        auto decoded = entry.lock();
        if (decoded && decoded->file->size() == file.size() &&
            std::memcmp(decoded->file->data(), file.data(), file.size()) == 0)
            return decoded;
    }
    return nullptr;
}

std::shared_ptr<const DecodedBitmap> SharedBitmaps::add(std::shared_ptr<const FileContent> file,
                                                        QImage image, int bitsPerPixel) {
    auto decoded = std::make_shared<DecodedBitmap>();
    const bool small =
        file && !file->empty() && qsizetype(file->size()) <= image.sizeInBytes() / kSmallFileRatio;
    decoded->image = std::move(image);
    decoded->bitsPerPixel = bitsPerPixel;
    if (!small) return decoded;
    decoded->file = std::move(file);
    const std::lock_guard lock(registryMutex());
    dropExpired(registry());
    registry().push_back(decoded);
    return decoded;
}
