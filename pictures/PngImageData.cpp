#include "pictures/PngImageData.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChunkFrame = 12;  // length, type and CRC around a chunk's data
constexpr qsizetype kHeaderDataSize = 13;
// Image data chunks passed on, each inflated as the reader comes to it into the same buffer;
// stop is asked between them, a millisecond's work or so apart.
constexpr std::size_t kChunkData = std::size_t(1) << 20;
constexpr std::size_t kStoredBlock = 65535;  // the most a stored deflate block holds

std::uint32_t bigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

void putBigEndian32(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = char(value >> (24 - 8 * i));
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

}  // namespace

// The rows, inflated from the image data chunks on demand.
struct PngImageData::RowsDevice::Rows {
    ImageData data;
    std::uint64_t left = 0;  // row bytes not yet inflated
    std::size_t part = 0;
    z_stream stream{};
    bool inflating = false;
    bool started = false;   // the zlib header has been passed on
    bool finished = false;  // the last block and the check value have been passed on
    std::uint32_t adler = 0;
    QByteArray chunk;  // the one being read, made again in place once read

    ~Rows() {
        if (inflating) inflateEnd(&stream);
    }

    // Inflates up to size bytes of rows into out; fewer when the data is damaged or ends.
    std::size_t inflateInto(std::uint8_t* out, std::size_t size) {
        stream.next_out = out;
        stream.avail_out = uInt(size);
        while (stream.avail_out > 0) {
            if (stream.avail_in == 0) {
                if (part == data.parts.size()) break;
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.parts[part].first));
                stream.avail_in = uInt(data.parts[part].second);
                ++part;
                continue;
            }
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK) break;  // ended, damaged, or no room to go on
        }
        return size - stream.avail_out;
    }

    // The next image data chunk, or empty once the rows have all been passed on. The one before
    // must have been let go of.
    QByteArray nextChunk() {
        if (finished) return {};
        chunk.resize(qsizetype(kChunkData + kChunkFrame));
        char* const typed = chunk.data() + 4;
        std::memcpy(typed, "IDAT", 4);
        auto* out = reinterpret_cast<std::uint8_t*>(typed + 4);
        std::size_t length = 0;
        if (!started) {
            out[length++] = 0x78;  // deflate, 32 KB window
            out[length++] = 0x01;  // no dictionary, fastest: the check bits make 0x7801 % 31 == 0
            adler = std::uint32_t(adler32(0, nullptr, 0));
            started = true;
        }
        while (length + 5 + kStoredBlock + 4 <= kChunkData && !finished) {
            std::uint8_t* block = out + length;
            const std::size_t wanted = std::size_t(std::min<std::uint64_t>(left, kStoredBlock));
            const std::size_t got = inflateInto(block + 5, wanted);
            left -= got;
            finished = got < wanted || left == 0;
            block[0] = finished ? 1 : 0;  // last block or not, stored
            block[1] = std::uint8_t(got), block[2] = std::uint8_t(got >> 8);
            block[3] = std::uint8_t(~got), block[4] = std::uint8_t(~got >> 8);
            adler = std::uint32_t(adler32(adler, block + 5, uInt(got)));
            length += 5 + got;
        }
        if (finished) {
            putBigEndian32(reinterpret_cast<char*>(out + length), adler);
            length += 4;
        }
        putBigEndian32(chunk.data(), std::uint32_t(length));
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed), uInt(length + 4));
        putBigEndian32(typed + 4 + length, std::uint32_t(crc));
        chunk.resize(qsizetype(length + kChunkFrame));
        return chunk;
    }
};

PngImageData::RowsDevice::RowsDevice(QByteArray png, const ImageLimits& limits,
                                     std::function<bool()> stop)
    : png_(std::move(png)), stop_(std::move(stop)) {
    Header header{};
    auto rows = std::make_unique<Rows>();
    if (readStructure(png_, header, rows->data) && limits.fits(header.width, header.height, 4) &&
        inflateInit(&rows->stream) == Z_OK) {
        rows->inflating = true;
        rows->left = rowBytes(header);
        rows_ = std::move(rows);
    }
    open(QIODevice::ReadOnly);
}

PngImageData::RowsDevice::~RowsDevice() = default;

bool PngImageData::RowsDevice::ended() const {
    return stopped_ ||
           (pendingAt_ == pending_.size() && at_ == png_.size() && (!rows_ || rows_->finished));
}

// At least a byte while more is to come, so that the reader does not take the stream for ended.
qint64 PngImageData::RowsDevice::bytesAvailable() const {
    return QIODevice::bytesAvailable() +
           (ended() ? 0 : std::max<qint64>(1, pending_.size() - pendingAt_));
}

bool PngImageData::RowsDevice::rewrites() const { return rows_ != nullptr; }

// The next piece of the stream into pending_: the image data chunks made from the rows where
// the stream had its own, everything else as it is. False at the end or once stopped.
bool PngImageData::RowsDevice::refill() {
    pending_.clear();
    pendingAt_ = 0;
    const qsizetype dataBegin = rows_ ? rows_->data.begin : png_.size();
    if (at_ < dataBegin) {
        pending_ = QByteArray::fromRawData(png_.constData() + at_, dataBegin - at_);
        at_ = dataBegin;
        return true;
    }
    if (rows_ && !rows_->finished) {
        if (stop_ && stop_()) {
            stopped_ = true;
            return false;
        }
        pending_ = rows_->nextChunk();
        if (rows_->finished) at_ = rows_->data.end;
        return true;
    }
    if (at_ < png_.size()) {
        pending_ = QByteArray::fromRawData(png_.constData() + at_, png_.size() - at_);
        at_ = png_.size();
        return true;
    }
    return false;
}

qint64 PngImageData::RowsDevice::readData(char* data, qint64 maxSize) {
    qint64 read = 0;
    while (read < maxSize) {
        if (pendingAt_ == pending_.size() && !refill()) break;
        const qint64 n = std::min<qint64>(maxSize - read, pending_.size() - pendingAt_);
        std::memcpy(data + read, pending_.constData() + pendingAt_, std::size_t(n));
        pendingAt_ += n;
        read += n;
    }
    if (stopped_) return -1;
    return read > 0 || maxSize == 0 ? read : -1;
}
