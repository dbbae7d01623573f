/*
 * Finds the version block that an ELF file carries in a named section and answers the
 * Windows-style version queries from it. A ByteSource gives bounded reads, findSection walks the
 * section headers, and readVersionBlock checks the block's header, key and value length before
 * handing out a copy. A caller asks for the size, fetches the block into its own buffer, then
 * queries that buffer; the size and the fetch each open and read the file anew. A file that does
 * not fit the format yields an empty block, which becomes 0 or false.
 */
#include "platform/VersionInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>

// The fixed file information is handed out in place, so the host must share the block's order.
static_assert(std::endian::native == std::endian::little);

namespace {
// With 64-byte headers this allows 262,144 sections.
constexpr std::uint64_t kMaxSectionTable = 16u << 20;  // bytes of section headers we read at most
constexpr std::size_t kHeaderSize = 6;                 // wLength, wValueLength, wType
constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";

// Bounded reads from a file or from memory; a read that does not fit fails.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    virtual bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out) const = 0;

protected:
    bool fits(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting instead of adding keeps a huge offset from wrapping round: with size 100,
        // offset 90 and length 20, 20 is more than the 10 left and the read fails.
        return offset <= size() && length <= size() - offset;
    }
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out) const override {
        if (!fits(offset, length)) return false;
        if (length) std::memcpy(out, bytes_.data() + offset, length);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
public:
    // When the open fails, or the name is no regular file, size_ stays 0, so fits refuses every
    // read of a byte or more before pread is reached.
    explicit FileSource(const char* fileName) {
        if (!fileName) return;
        // Non-blocking, so that a FIFO given as the program file never hangs the open.
        fd_ = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = st.st_size;
    }
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out) const override {
        if (!fits(offset, length)) return false;
        // pread may deliver less than asked, so the loop goes on until length is used up. A 0
        // means the file has become shorter since its size was taken, and the read fails.
        while (length > 0) {
            const ssize_t got = ::pread(fd_, out, length, off_t(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += std::uint64_t(got);
            length -= std::size_t(got);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Field readers over a byte buffer in the ELF file's own byte order.
struct ElfFields {
    bool bigEndian = false;
    // The bytes 12 34 with width 2 give 0x1234 in big-endian order and 0x3412 in little-endian
    // order. Width may be at most 8.
    std::uint64_t get(const std::uint8_t* p, int width) const {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            value |= std::uint64_t(p[i]) << shift;
        }
        return value;
    }
};

struct Section {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Where the named section's bytes lie in the file; size 0 when there is no such section.
Section findSection(const ByteSource& src, std::string_view name) {
    // Large enough for either ELF header: 52 bytes for 32-bit files, 64 for 64-bit ones. The first
    // 16 bytes are read alone because they tell which of the two follows.
    std::uint8_t ident[64] = {};
    if (!src.read(0, 16, ident) || std::memcmp(ident,
                                               "\x7F"
                                               "ELF",
                                               4) != 0)
        return {};
    // Byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the byte order (1 little, 2
    // big); other values are refused.
    const bool is64 = ident[4] == 2;
    if ((ident[4] != 1 && !is64) || (ident[5] != 1 && ident[5] != 2)) return {};
    const ElfFields f{ident[5] == 2};
    if (!src.read(0, is64 ? 64 : 52, ident)) return {};

    const std::uint64_t shoff = is64 ? f.get(ident + 0x28, 8) : f.get(ident + 0x20, 4);
    const std::uint64_t entsize = f.get(ident + (is64 ? 0x3A : 0x2E), 2);
    std::uint64_t count = f.get(ident + (is64 ? 0x3C : 0x30), 2);
    std::uint64_t strndx = f.get(ident + (is64 ? 0x3E : 0x32), 2);
    const std::uint64_t minEntsize = is64 ? 64 : 40;
    // Larger entries are accepted, as the table is stepped through by entsize; smaller ones would
    // let the field reads below run past an entry.
    if (shoff == 0 || entsize < minEntsize) return {};

    // Extended numbering: the real count and string table index live in section 0.
    std::uint8_t first[64] = {};
    if (!src.read(shoff, minEntsize, first)) return {};
    if (count == 0) count = is64 ? f.get(first + 32, 8) : f.get(first + 20, 4);
    if (strndx == 0xFFFF) strndx = f.get(first + (is64 ? 40 : 24), 4);
    // Dividing keeps count * entsize from overflowing, and entsize is known not to be 0 here. The
    // check on strndx matters because sectionAt does not check its index.
    if (count == 0 || count > kMaxSectionTable / entsize || strndx >= count) return {};

    std::vector<std::uint8_t> table(count * entsize);
    if (!src.read(shoff, table.size(), table.data())) return {};
    auto sectionAt = [&](std::uint64_t index) {
        const std::uint8_t* h = table.data() + index * entsize;
        Section s;
        s.offset = is64 ? f.get(h + 24, 8) : f.get(h + 16, 4);
        s.size = is64 ? f.get(h + 32, 8) : f.get(h + 20, 4);
        if (f.get(h + 4, 4) == 8) s.size = 0;  // SHT_NOBITS: nothing in the file
        return s;
    };
    const Section names = sectionAt(strndx);
    // One byte more than the name, for its closing NUL: without it a longer name that starts the
    // same would match.
    std::vector<std::uint8_t> wanted(name.size() + 1);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t nameOffset = f.get(table.data() + i * entsize, 4);
        // A name that would run past the string table only rules out its own section; the search
        // goes on.
        if (nameOffset > names.size || wanted.size() > names.size - nameOffset) continue;
        if (!src.read(names.offset + nameOffset, wanted.size(), wanted.data())) continue;
        if (std::memcmp(wanted.data(), name.data(), name.size()) != 0 || wanted.back() != 0) {
            continue;
        }
        return sectionAt(i);
    }
    return {};
}

// Put together from single bytes, so p needs no alignment.
std::uint16_t word(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t dword(const std::uint8_t* p) { return word(p) | (std::uint32_t(word(p + 2)) << 16); }

// Offset of the root block's value: after its header and key, aligned to 4; 0 when the key is not
// "VS_VERSION_INFO" or runs past the block.
std::size_t rootValueOffset(const std::uint8_t* block, std::size_t length) {
    std::size_t at = kHeaderSize;
    for (char16_t expected : kRootKey) {
        // The bound is tested before the word is read, so a short block ends the comparison
        // instead of being overrun.
        if (at + 2 > length || word(block + at) != expected) return 0;
        at += 2;
    }
    if (at + 2 > length || word(block + at) != 0) return 0;
    // The 6 header bytes and 15 characters of 2 bytes end at 36, the closing zero at 38, and
    // rounding up gives 40. That may lie past a block of 38 bytes, so callers compare the result
    // with the length.
    return (at + 2 + 3) & ~std::size_t(3);
}

std::vector<std::uint8_t> readVersionBlock(const ByteSource& src) {
    const Section section = findSection(src, kVersionSectionName);
    if (section.size < kHeaderSize) return {};
    std::uint8_t header[kHeaderSize];
    if (!src.read(section.offset, kHeaderSize, header)) return {};
    // The block states its own length in 16 bits, so it is at most 65,535 bytes; whatever follows
    // it in the section is not copied.
    const std::size_t length = word(header);
    if (length < kHeaderSize || length > section.size) return {};
    std::vector<std::uint8_t> block(length);
    if (!src.read(section.offset, length, block.data())) return {};
    const std::size_t valueAt = rootValueOffset(block.data(), length);
    const std::size_t valueLength = word(block.data() + 2);
    // valueAt is compared with length first, since length - valueAt would otherwise wrap round.
    if (valueAt == 0 || valueAt > length || valueLength > length - valueAt) return {};
    return block;
}
}  // namespace

std::vector<std::uint8_t> findVersionBlock(std::span<const std::uint8_t> elfImage) {
    return readVersionBlock(MemorySource(elfImage));
}

// Returns 0 both for a file that cannot be read and for one without a valid block. The handle is
// only set to 0; GetFileVersionInfoA ignores its own.
std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle) {
    if (handle) *handle = 0;
    return std::uint32_t(readVersionBlock(FileSource(fileName)).size());
}

bool GetFileVersionInfoA(const char* fileName, std::uint32_t, std::uint32_t length, void* data) {
    const std::vector<std::uint8_t> block = readVersionBlock(FileSource(fileName));
    // The file is read again here, so the buffer is measured against the block as it is now. One
    // that is too short is left untouched, not filled in part.
    if (block.empty() || !data || length < block.size()) return false;
    std::memcpy(data, block.data(), block.size());
    return true;
}

// Only the root query, a single backslash, is answered. The result points into the caller's block
// and lasts no longer than it does; on failure buffer and length keep their values.
bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, std::uint32_t* length) {
    if (!block || !subBlock || !buffer || !length || std::strcmp(subBlock, "\\") != 0) return false;
    // The block was checked when it was read: its own length bounds every access here.
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::size_t total = word(bytes);
    const std::size_t valueAt = rootValueOffset(bytes, total);
    const std::size_t valueLength = word(bytes + 2);
    // A value longer than the structure is accepted, but the length reported is the structure's.
    if (valueAt == 0 || valueLength < sizeof(VS_FIXEDFILEINFO) || valueAt > total ||
        valueLength > total - valueAt) {
        return false;
    }
    if (dword(bytes + valueAt) != kVersionSignature) return false;
    *buffer = const_cast<std::uint8_t*>(bytes + valueAt);
    *length = sizeof(VS_FIXEDFILEINFO);
    return true;
}
