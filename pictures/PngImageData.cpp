#include "pictures/PngImageData.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChunkFrame = 12;  // length, type and CRC around a chunk's data
constexpr qsizetype kHeaderDataSize = 13;
// Inflated beyond the rows before data that goes on counts as following them: a stream that
// ends within this is an honest one and is left as it is.
constexpr std::uint64_t kTrailingSlack = std::uint64_t(64) << 10;
constexpr std::size_t kScratchSize = std::size_t(64) << 10;
// Inflated between two questions to stop: a few milliseconds' work.
constexpr std::uint64_t kBytesPerStopCheck = std::uint64_t(4) << 20;
// Image data chunks of the rewritten stream.
constexpr std::size_t kChunkData = std::size_t(1) << 20;

std::uint32_t bigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

void appendBigEndian32(QByteArray& out, std::uint32_t value) {
    for (int shift : {24, 16, 8, 0}) out.append(char(value >> shift));
}

struct Header {
    std::uint32_t width, height;
    int bitDepth, colourType, interlace;
};

int channels(int colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

// Filter byte and packed pixels of each row of a width x height image (or interlace pass).
std::uint64_t filteredBytes(const Header& h, std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return 0;
    const std::uint64_t bits = width * std::uint64_t(channels(h.colourType) * h.bitDepth);
    return height * (1 + (bits + 7) / 8);
}

// What the rows of the whole image inflate to, through the seven passes when interlaced.
std::uint64_t rowBytes(const Header& h) {
    if (h.interlace == 0) return filteredBytes(h, h.width, h.height);
    struct Pass {
        int x, y, dx, dy;
    };
    constexpr Pass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& p : kPasses) {
        const auto span = [](std::uint64_t size, int start, int step) {
            return size > std::uint64_t(start) ? (size - start + step - 1) / step : 0;
        };
        total += filteredBytes(h, span(h.width, p.x, p.dx), span(h.height, p.y, p.dy));
    }
    return total;
}

// The first run of image data chunks: where it starts and ends in the stream, and the
// compressed data of each chunk.
struct ImageData {
    qsizetype begin = 0, end = 0;
    std::vector<std::pair<const char*, std::size_t>> parts;
};

bool readStructure(const QByteArray& png, Header& header, ImageData& data) {
    if (png.size() < kSignatureSize + kChunkFrame + kHeaderDataSize) return false;
    const char* ihdr = png.constData() + kSignatureSize;
    if (bigEndian32(ihdr) != kHeaderDataSize || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
    const auto* fields = reinterpret_cast<const std::uint8_t*>(ihdr + 8);
    header = {bigEndian32(ihdr + 8), bigEndian32(ihdr + 12), fields[8], fields[9], fields[12]};
    if (channels(header.colourType) == 0 || header.bitDepth == 0 || header.bitDepth > 16 ||
        header.interlace > 1)
        return false;
    qsizetype at = kSignatureSize;
    while (png.size() - at >= 8) {
        const char* chunk = png.constData() + at;
        const std::uint64_t length = bigEndian32(chunk);
        const bool image = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        if (!image && data.begin != 0) break;
        // The last image data chunk may be cut short: its data goes as far as the stream.
        const std::uint64_t left = std::uint64_t(png.size() - at);
        const std::uint64_t whole = std::min<std::uint64_t>(length + kChunkFrame, left);
        if (image) {
            if (data.begin == 0) data.begin = at;
            data.parts.emplace_back(chunk + 8, std::size_t(std::min<std::uint64_t>(length, left - 8)));
            data.end = at + qsizetype(whole);
        }
        at += qsizetype(whole);
    }
    return data.begin != 0;
}

class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    enum class Result { Ended, Limit, Exhausted, Damaged, Stopped };

    // Inflates the parts until the stream ends or limit bytes came out, handing each piece of
    // output to sink.
    template <class Sink>
    Result run(const ImageData& data, std::uint64_t limit, const std::function<bool()>& stop,
               Sink&& sink) {
        if (!ok_) return Result::Damaged;
        std::vector<std::uint8_t> scratch(kScratchSize);
        std::uint64_t nextCheck = kBytesPerStopCheck;
        for (const auto& [bytes, size] : data.parts) {
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
            stream_.avail_in = uInt(size);
            while (stream_.avail_in > 0) {
                if (produced_ >= limit) return Result::Limit;
                stream_.next_out = scratch.data();
                stream_.avail_out = uInt(std::min<std::uint64_t>(kScratchSize, limit - produced_));
                const uInt room = stream_.avail_out;
                const int status = inflate(&stream_, Z_NO_FLUSH);
                const uInt out = room - stream_.avail_out;
                produced_ += out;
                sink(scratch.data(), out);
                if (status == Z_STREAM_END) return Result::Ended;
                if (status != Z_OK && status != Z_BUF_ERROR) return Result::Damaged;
                if (status == Z_BUF_ERROR && out == 0) return Result::Damaged;
                if (produced_ >= nextCheck) {
                    if (stop && stop()) return Result::Stopped;
                    nextCheck = produced_ + kBytesPerStopCheck;
                }
            }
        }
        return produced_ >= limit ? Result::Limit : Result::Exhausted;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
    std::uint64_t produced_ = 0;
};

// The rows alone as image data chunks, compressed afresh; empty when stopped or out of memory.
QByteArray rewritten(const ImageData& data, std::uint64_t rows, const std::function<bool()>& stop) {
    z_stream deflater{};
    if (deflateInit(&deflater, Z_BEST_SPEED) != Z_OK) return {};
    QByteArray compressed;
    std::vector<std::uint8_t> out(kScratchSize);
    bool failed = false;
    const auto drain = [&](int flush) {
        do {
            deflater.next_out = out.data();
            deflater.avail_out = uInt(out.size());
            const int status = deflate(&deflater, flush);
            if (status == Z_STREAM_ERROR) failed = true;
            compressed.append(reinterpret_cast<const char*>(out.data()),
                              qsizetype(out.size() - deflater.avail_out));
        } while (deflater.avail_out == 0 && !failed);
    };
    Inflater inflater;
    const Inflater::Result result =
        inflater.run(data, rows, stop, [&](const std::uint8_t* bytes, unsigned size) {
            deflater.next_in = const_cast<Bytef*>(bytes);
            deflater.avail_in = size;
            drain(Z_NO_FLUSH);
        });
    drain(Z_FINISH);
    deflateEnd(&deflater);
    if (failed || result != Inflater::Result::Limit) return {};

    QByteArray chunks;
    for (qsizetype at = 0; at < compressed.size(); at += qsizetype(kChunkData)) {
        const qsizetype length = std::min<qsizetype>(qsizetype(kChunkData), compressed.size() - at);
        appendBigEndian32(chunks, std::uint32_t(length));
        const qsizetype typed = chunks.size();
        chunks.append("IDAT", 4);
        chunks.append(compressed.constData() + at, length);
        const auto* crcBytes = reinterpret_cast<const Bytef*>(chunks.constData() + typed);
        appendBigEndian32(chunks, std::uint32_t(crc32(0, crcBytes, uInt(length + 4))));
    }
    return chunks;
}

}  // namespace

PngImageData::Outcome PngImageData::endAtLastRow(QByteArray& png, const ImageLimits& limits,
                                                 const std::function<bool()>& stop) {
    Header header{};
    ImageData data;
    if (!readStructure(png, header, data)) return Outcome::Kept;
    if (!limits.fits(header.width, header.height, 4)) return Outcome::Kept;
    const std::uint64_t rows = rowBytes(header);

    Inflater inflater;
    const Inflater::Result scan =
        inflater.run(data, rows + kTrailingSlack, stop, [](const std::uint8_t*, unsigned) {});
    if (scan == Inflater::Result::Stopped) return Outcome::Stopped;
    if (scan != Inflater::Result::Limit) return Outcome::Kept;

    const QByteArray rowsOnly = rewritten(data, rows, stop);
    if (rowsOnly.isEmpty()) return stop && stop() ? Outcome::Stopped : Outcome::Kept;
    png.replace(data.begin, data.end - data.begin, rowsOnly);
    return Outcome::Cut;
}
