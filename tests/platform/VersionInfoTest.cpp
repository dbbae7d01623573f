#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/VersionInfo.h"
#include "tests/platform/ElfFixture.h"

using elfFixture::elf;
using elfFixture::Section;
using elfFixture::versionBlock;

namespace {
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kFileVersionMs = 0x00020001;  // 2.1
constexpr std::uint32_t kFileVersionLs = 0x0000003C;  // 0.60

std::string writeFile(const QTemporaryDir& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

Bytes withBlock(Bytes block) {
    return elf({{".text", Bytes(40, 0x90)}, {".versioninfo", std::move(block)}});
}

struct Read {
    std::uint32_t size = 0;
    bool filled = false;
    bool queried = false;
    VS_FIXEDFILEINFO info{};
};

// The three calls in the order a program makes them.
Read readVersion(const std::string& path) {
    Read r;
    std::uint32_t handle = 7;
    r.size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (r.size == 0) return r;
    Bytes buffer(r.size);
    r.filled = GetFileVersionInfoA(path.c_str(), handle, r.size, buffer.data());
    void* value = nullptr;
    std::uint32_t length = 0;
    r.queried = r.filled && VerQueryValueA(buffer.data(), "\\", &value, &length);
    if (r.queried) {
        EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
        std::memcpy(&r.info, value, sizeof r.info);
    }
    return r;
}

struct Case {
    const char* what;
    Bytes file;
    bool hasBlock;  // the size call reports one
    bool hasFixed;  // "\" gives the fixed file information
};

std::vector<Case> cases() {
    Bytes tooLong = versionBlock(kFileVersionMs, kFileVersionLs);
    tooLong[0] = 0xFF;  // wLength beyond its section
    Bytes shortValue = versionBlock(kFileVersionMs, kFileVersionLs);
    shortValue[2] = 20;  // wValueLength smaller than the fixed file information
    Bytes truncated = withBlock(versionBlock(kFileVersionMs, kFileVersionLs));
    truncated.resize(truncated.size() - 100);  // section headers cut off
    Bytes emptySection =
        elf({{".versioninfo", versionBlock(kFileVersionMs, kFileVersionLs), 8}});  // SHT_NOBITS

    return {
        {"64-bit little-endian ELF", withBlock(versionBlock(kFileVersionMs, kFileVersionLs)), true,
         true},
        {"32-bit big-endian ELF",
         elf({{".versioninfo", versionBlock(kFileVersionMs, kFileVersionLs)}}, false, true), true,
         true},
        {"ELF without the section", elf({{".text", Bytes(40, 0x90)}}), false, false},
        {"similar section name",
         elf({{".versioninfo2", versionBlock(kFileVersionMs, kFileVersionLs)}}), false, false},
        {"section without file data", emptySection, false, false},
        {"block longer than its section", withBlock(tooLong), false, false},
        {"file cut short", truncated, false, false},
        {"wrong root key",
         withBlock(versionBlock(kFileVersionMs, kFileVersionLs, 0xFEEF04BD, "VS_VERSION_INFX")),
         false, false},
        {"not an ELF file", Bytes{'M', 'Z', 0x90, 0}, false, false},
        {"empty file", Bytes{}, false, false},
        {"wrong signature", withBlock(versionBlock(kFileVersionMs, kFileVersionLs, 0x12345678)),
         true, false},
        {"value too short", withBlock(shortValue), true, false},
    };
}
}  // namespace

TEST(VersionInfo, ReadsTheFixedFileInformationOnlyFromAValidBlock) {
    QTemporaryDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const Read r = readVersion(writeFile(dir, "file", c.file));
        EXPECT_EQ(r.size != 0, c.hasBlock);
        EXPECT_EQ(r.queried, c.hasFixed);
        if (c.hasBlock) {
            EXPECT_TRUE(r.filled);
        }
        if (c.hasFixed) {
            EXPECT_EQ(r.info.dwFileVersionMS, kFileVersionMs);
            EXPECT_EQ(r.info.dwFileVersionLS, kFileVersionLs);
        }
    }
}

TEST(VersionInfo, PathsThatAreNoRegularFileGiveNoBlockAndNeverBlock) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("fifo").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {dir.path().toStdString(), fifo, dir.path().toStdString() + "/none"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u);
    }
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}

TEST(VersionInfo, RefusesASmallBufferAndOtherSubBlocks) {
    QTemporaryDir dir;
    const std::string path =
        writeFile(dir, "file", withBlock(versionBlock(kFileVersionMs, kFileVersionLs)));
    const std::uint32_t size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_EQ(size, 92u);  // header 6, key 32, padding 2, fixed information 52
    Bytes buffer(size);
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, buffer.data()));
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, buffer.data()));
    void* value = nullptr;
    std::uint32_t length = 0;
    for (const char* other : {"", "\\StringFileInfo", "/", "\\\\"}) {
        EXPECT_FALSE(VerQueryValueA(buffer.data(), other, &value, &length)) << other;
    }
}
