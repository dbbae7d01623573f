/*
 * Walks the records of a Windows metafile once and joins the pieces of an enhanced metafile found
 * in its comment escapes. Other records are passed over. Each piece is checked against the bytes
 * gathered so far before it is appended, so the pieces must come in order. The result is returned
 * as soon as a piece says that nothing remains; an early end or a contradiction gives nothing.
 */
#include "pictures/metafile/EmbeddedEnhanced.h"

#include "pictures/LeReader.h"

namespace {

constexpr std::uint16_t kEof = 0x0000;
constexpr std::uint16_t kEscape = 0x0626;
constexpr std::uint16_t kMetafileComment = 0x000F;
constexpr std::uint32_t kIdentifier = 0x43464D57;  // "WMFC"
constexpr std::uint32_t kCommentType = 1;
constexpr std::uint32_t kVersion = 0x00010000;
constexpr std::size_t kWindowsHeader = 18;
constexpr std::size_t kRecordHead = 6;
// The fields add up as 2+2+4+4+4+2+4+4+4+4+4 bytes; a shorter escape cannot hold them and is
// passed over.
constexpr std::size_t kCommentHead = 38;  // escape function to the size of the whole

}  // namespace

std::optional<Bytes> embeddedEnhancedMetafile(std::span<const std::uint8_t> windowsMetafile) {
    if (windowsMetafile.size() < kWindowsHeader) return std::nullopt;
    Bytes out;
    std::uint64_t total = 0;
    bool started = false;
    std::size_t offset = kWindowsHeader;
    while (windowsMetafile.size() - offset >= kRecordHead) {
        LeReader head(windowsMetafile.subspan(offset, kRecordHead));
        // The size counts 16-bit words, head included; 64 bits keep the doubling from overflowing.
        const std::uint64_t size = std::uint64_t(head.u32()) * 2;
        const std::uint16_t function = head.u16();
        if (function == kEof || size < kRecordHead || size > windowsMetafile.size() - offset) break;
        LeReader in(windowsMetafile.subspan(offset + kRecordHead, size - kRecordHead));
        // Moved on before the tests below, whose continue would otherwise meet the same record
        // again.
        offset += size;
        if (function != kEscape || in.size() < kCommentHead) continue;
        if (in.u16() != kMetafileComment) continue;
        in.u16();  // byte count
        if (in.u32() != kIdentifier) continue;
        if (in.u32() != kCommentType || in.u32() != kVersion) return std::nullopt;
        in.u16();  // checksum
        in.u32();  // flags
        in.u32();  // comment record count
        const std::uint32_t current = in.u32(), remaining = in.u32(), whole = in.u32();
        if (!started) {
            total = whole;
            started = true;
        }
        // Every part names the same whole, and what came before, this part and what is still
        // to come add up to it.
        if (whole != total || std::uint64_t(out.size()) + current + remaining != total)
            return std::nullopt;
        const auto part = in.bytes(current);
        if (in.failed()) return std::nullopt;
        out.insert(out.end(), part.begin(), part.end());
        if (remaining == 0) return out;
    }
    return std::nullopt;
}
