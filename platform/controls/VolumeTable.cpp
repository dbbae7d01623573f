#include "platform/controls/VolumeTable.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/controls/FolderPath.h"

namespace {
// mountinfo escapes blanks, tabs, newlines and backslashes as three octal digits.
std::string unescapeOctal(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// udev escapes unsafe characters of a label as \xHH.
std::string unescapeHex(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

std::string deviceLabel(const std::string& device) {
    static const char* const byLabel = "/dev/disk/by-label";
    DIR* dir = opendir(byLabel);
    if (!dir) return {};
    const std::string target = realPath(device);
    std::string label;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        if (realPath(std::string(byLabel) + "/" + entry->d_name) == target) {
            label = unescapeHex(entry->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

bool isFolderOnDisk(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readSmallFile(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

DriveKind localKind(const std::string& source, const std::string& fsType) {
    if (fsType == "iso9660" || fsType == "udf") return DriveKind::CdRom;
    const std::string device = realPath(source);
    const std::string name = device.substr(device.rfind('/') + 1);
    if (name.rfind("ram", 0) == 0 || name.rfind("zram", 0) == 0) return DriveKind::Ram;
    if (name.rfind("sr", 0) == 0) return DriveKind::CdRom;
    // A partition's flag lives on its disk: try the device, then the disk holding it.
    for (const std::string& dev : {name, name.substr(0, name.find_last_not_of("0123456789") + 1)}) {
        if (readSmallFile("/sys/class/block/" + dev + "/removable") == "1")
            return DriveKind::Removable;
    }
    return DriveKind::Fixed;
}
}  // namespace

std::string Volume::text() const {
    if (kind == DriveKind::Network) return mountPoint + " " + source;
    return mountPoint + " [" + label + "]";
}

bool VolumeTable::isNetworkType(const std::string& fsType) {
    static const char* const network[] = {
        "nfs", "nfs4", "cifs",  "smb3",       "smbfs",      "ncpfs",          "afs",
        "9p",  "ceph", "davfs", "fuse.sshfs", "fuse.davfs", "fuse.glusterfs", "glusterfs"};
    return std::find(std::begin(network), std::end(network), fsType) != std::end(network);
}

std::vector<Volume> VolumeTable::parse(const std::string& mountInfo,
                                       std::string (*labelOf)(const std::string&),
                                       bool (*isFolder)(const std::string&)) {
    if (!labelOf) labelOf = deviceLabel;
    if (!isFolder) isFolder = isFolderOnDisk;
    std::map<std::string, Volume> byMountPoint;  // a later mount hides an earlier one there
    std::istringstream lines(mountInfo);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> before;
        std::string field;
        while (fields >> field && field != "-") before.push_back(field);
        std::string fsType, source;
        fields >> fsType >> source;
        if (before.size() < 5 || fsType.empty()) continue;
        Volume volume;
        volume.mountPoint = folderPath::normalize(unescapeOctal(before[4]), "/");
        volume.fsType = fsType;
        volume.source = unescapeOctal(source);
        const bool root = volume.mountPoint == "/";
        const bool network = isNetworkType(fsType);
        const bool block = volume.source.rfind("/dev/", 0) == 0;
        if (!root && !network && !block) {
            byMountPoint.erase(volume.mountPoint);
            continue;
        }
        // Bind mounts of single files are not drives.
        if (!root && !isFolder(volume.mountPoint)) continue;
        if (network) {
            volume.kind = DriveKind::Network;
        } else if (block) {
            volume.kind = localKind(volume.source, fsType);
            volume.label = labelOf(volume.source);
        }
        byMountPoint[volume.mountPoint] = volume;
    }
    if (!byMountPoint.count("/")) {
        Volume root;
        root.mountPoint = "/";
        byMountPoint["/"] = root;
    }
    std::vector<Volume> volumes;
    for (auto& [mountPoint, volume] : byMountPoint) volumes.push_back(volume);
    return volumes;
}

std::vector<Volume> VolumeTable::read() {
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

int VolumeTable::volumeOf(const std::vector<Volume>& volumes, const std::string& folder) {
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string& mountPoint = volumes[i].mountPoint;
        if (folderPath::isWithin(folder, mountPoint) &&
            (best < 0 || mountPoint.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = mountPoint.size();
        }
    }
    return best;
}
