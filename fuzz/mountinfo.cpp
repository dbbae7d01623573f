// The mount table as the drive selector reads it: whatever the text, the drives come out as "/"
// and distinct folder paths in order, each found again as the drive of its own mount point.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/controls/FolderPath.h"
#include "platform/controls/VolumeTable.h"

namespace {
std::string noLabel(const std::string&) { return "LABEL"; }
bool anyFolder(const std::string&) { return true; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Volume> volumes = VolumeTable::parse(text, noLabel, anyFolder);
    if (volumes.empty() || volumes[0].mountPoint != "/") std::abort();
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string& mountPoint = volumes[i].mountPoint;
        if (folderPath::normalize(mountPoint, "/") != mountPoint) std::abort();
        if (i > 0 && !(volumes[i - 1].mountPoint < mountPoint)) std::abort();
        if (VolumeTable::volumeOf(volumes, mountPoint) != static_cast<int>(i)) std::abort();
        if (volumes[i].text().compare(0, mountPoint.size(), mountPoint) != 0) std::abort();
    }
    return 0;
}
