#pragma once
// The drives of this host: "/" and each mounted file system a person browses (block devices and
// network mounts), ordered by mount point.

#include <string>
#include <vector>

enum class DriveKind { Fixed, Removable, CdRom, Network, Ram };

struct Volume {
    std::string mountPoint;
    std::string source;  // the device or the remote name
    std::string fsType;
    std::string label;
    DriveKind kind = DriveKind::Fixed;

    // The mount point, then " [label]" for a local volume or " " and the source for a network one.
    std::string text() const;
};

class VolumeTable {
public:
    // Reads the mount table of this process (and the labels of the block devices).
    static std::vector<Volume> read();
    // Builds the table from the text of a mountinfo file; labelOf gives a device's label.
    static std::vector<Volume> parse(const std::string& mountInfo,
                                     std::string (*labelOf)(const std::string& device) = nullptr,
                                     bool (*isFolder)(const std::string& path) = nullptr);
    // The volume whose mount point is the longest prefix of folder (-1 when none is).
    static int volumeOf(const std::vector<Volume>& volumes, const std::string& folder);

    static bool isNetworkType(const std::string& fsType);
};
