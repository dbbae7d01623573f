#pragma once
// Tiny ELF files and version blocks built byte by byte, for the version information reader.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace elfFixture {

class Bytes {
public:
    explicit Bytes(bool bigEndian = false) : bigEndian_(bigEndian) {}
    std::vector<std::uint8_t> data;

    void put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian_ ? width - 1 - i : i);
            data.push_back(std::uint8_t(value >> shift));
        }
    }
    void u16(std::uint64_t v) { put(v, 2); }
    void u32(std::uint64_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void align(std::size_t n) {
        while (data.size() % n) data.push_back(0);
    }
    void setU16(std::size_t at, std::uint16_t v) {  // little-endian, for version blocks
        data[at] = std::uint8_t(v);
        data[at + 1] = std::uint8_t(v >> 8);
    }

private:
    bool bigEndian_;
};

// A root VS_VERSIONINFO node holding a VS_FIXEDFILEINFO (always little-endian).
inline std::vector<std::uint8_t> versionBlock(std::uint32_t fileMS, std::uint32_t fileLS,
                                              std::uint32_t signature = 0xFEEF04BD,
                                              const char* key = "VS_VERSION_INFO") {
    Bytes b;
    b.u16(0);   // wLength, patched below
    b.u16(52);  // wValueLength: sizeof(VS_FIXEDFILEINFO)
    b.u16(0);   // wType: binary
    for (const char* c = key; *c; ++c) b.u16(std::uint8_t(*c));
    b.u16(0);    // key terminator
    b.align(4);  // value starts on a 32-bit boundary (offset 40 for the standard key)
    b.u32(signature);
    b.u32(0x00010000);  // dwStrucVersion 1.0
    b.u32(fileMS);
    b.u32(fileLS);
    b.u32(0x00090009);  // product version, which must not be used
    b.u32(0x00090009);
    for (int i = 0; i < 7; ++i) b.u32(0);  // flags mask, flags, OS, type, subtype, date
    b.setU16(0, std::uint16_t(b.data.size()));
    return b.data;
}

struct Section {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t type = 1;  // SHT_PROGBITS
};

// An ELF file with only section headers: ELF header, section data, name table, header table.
inline std::vector<std::uint8_t> elf(const std::vector<Section>& sections, bool is64 = true,
                                     bool bigEndian = false) {
    Bytes b(bigEndian);
    const std::size_t headerSize = is64 ? 64 : 52;
    const std::size_t entrySize = is64 ? 64 : 40;
    b.data.resize(headerSize);

    std::vector<std::uint64_t> offsets;
    for (const Section& s : sections) {
        b.align(4);
        offsets.push_back(b.data.size());
        b.data.insert(b.data.end(), s.bytes.begin(), s.bytes.end());
    }
    std::string names(1, '\0');
    std::vector<std::uint32_t> nameOffsets;
    for (const Section& s : sections) {
        nameOffsets.push_back(std::uint32_t(names.size()));
        names += s.name + '\0';
    }
    const std::uint32_t shstrtabName = std::uint32_t(names.size());
    names += std::string(".shstrtab") + '\0';
    const std::uint64_t namesAt = b.data.size();
    b.data.insert(b.data.end(), names.begin(), names.end());
    b.align(8);
    const std::uint64_t tableAt = b.data.size();

    auto entry = [&](std::uint32_t name, std::uint32_t type, std::uint64_t offset,
                     std::uint64_t size) {
        const std::size_t start = b.data.size();
        b.u32(name);
        b.u32(type);
        if (is64) {
            b.u64(0);  // flags
            b.u64(0);  // address
            b.u64(offset);
            b.u64(size);
        } else {
            b.u32(0);
            b.u32(0);
            b.u32(offset);
            b.u32(size);
        }
        b.data.resize(start + entrySize);  // link, info, alignment, entry size: 0
    };
    entry(0, 0, 0, 0);  // the null section
    for (std::size_t i = 0; i < sections.size(); ++i) {
        entry(nameOffsets[i], sections[i].type, offsets[i], sections[i].bytes.size());
    }
    entry(shstrtabName, 3, namesAt, names.size());  // SHT_STRTAB

    Bytes h(bigEndian);
    h.data = {0x7F, 'E', 'L', 'F', std::uint8_t(is64 ? 2 : 1), std::uint8_t(bigEndian ? 2 : 1), 1};
    h.data.resize(16);  // rest of e_ident
    h.u16(2);           // e_type: executable
    h.u16(62);          // e_machine
    h.u32(1);           // e_version
    if (is64) {
        h.u64(0);  // e_entry
        h.u64(0);  // e_phoff
        h.u64(tableAt);
    } else {
        h.u32(0);
        h.u32(0);
        h.u32(tableAt);
    }
    h.u32(0);           // e_flags
    h.u16(headerSize);  // e_ehsize
    h.u16(0);           // e_phentsize
    h.u16(0);           // e_phnum
    h.u16(entrySize);
    h.u16(sections.size() + 2);  // e_shnum: null + ours + .shstrtab
    h.u16(sections.size() + 1);  // e_shstrndx
    std::copy(h.data.begin(), h.data.end(), b.data.begin());
    return b.data;
}

}  // namespace elfFixture
