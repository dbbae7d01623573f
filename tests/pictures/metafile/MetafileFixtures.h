#pragma once
// Small metafiles written by the tests, record by record.

#include <QBuffer>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures/TGraphic.h"

namespace fixture {

inline void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, std::uint16_t(v));
    put16(b, std::uint16_t(v >> 16));
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// The parameters of EMR_MODIFYWORLDTRANSFORM: the matrix m11, m12, m21, m22, dx, dy and the mode
// (4: set it).
inline Bytes worldTransform(std::initializer_list<float> matrix, std::uint32_t mode = 4) {
    Bytes p;
    for (float f : matrix) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(p, bits);
    }
    put32(p, mode);
    return p;
}

// Record type numbers of the enhanced form used by the tests.
enum Emr : std::uint32_t {
    EmrEof = 14,
    EmrSetWindowExt = 9,
    EmrSetWindowOrg = 10,
    EmrSetViewportExt = 11,
    EmrSetViewportOrg = 12,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetTextAlign = 22,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrSaveDC = 33,
    EmrRestoreDC = 34,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrMoveTo = 27,
    EmrLineTo = 54,
    EmrRectangle = 43,
    EmrPolygon = 3,
    EmrExtTextOutW = 84,
};

// An enhanced metafile on a reference device of 1 pixel per millimetre (100 x 100 pixels and
// millimetres), frame in hundredths of a millimetre.
class EmfWriter {
public:
    explicit EmfWriter(std::int32_t frameRight = 10000, std::int32_t frameBottom = 5000) {
        put32(bytes_, 1);                                               // type: header
        put32(bytes_, 108);                                             // header size
        for (int v : {0, 0, 100, 50}) put32(bytes_, std::uint32_t(v));  // bounds, pixels
        for (int v : {0, 0, frameRight, frameBottom}) put32(bytes_, std::uint32_t(v));
        put32(bytes_, 0x464D4520);  // " EMF"
        put32(bytes_, 0x10000);     // version
        put32(bytes_, 0);           // total size, set by bytes()
        put32(bytes_, 0);           // records, set by bytes()
        put16(bytes_, 8);           // handles
        put16(bytes_, 0);
        put32(bytes_, 0);  // description
        put32(bytes_, 0);
        put32(bytes_, 0);                                                    // palette entries
        for (int v : {100, 100, 100, 100}) put32(bytes_, std::uint32_t(v));  // device px, mm
        while (bytes_.size() < 108) put32(bytes_, 0);
    }

    // A record of 32-bit parameters.
    EmfWriter& add(std::uint32_t type, std::initializer_list<std::int32_t> params) {
        put32(bytes_, type);
        put32(bytes_, std::uint32_t(8 + 4 * params.size()));
        for (std::int32_t p : params) put32(bytes_, std::uint32_t(p));
        ++records_;
        return *this;
    }
    // A record with raw parameter bytes (size field as given, to write broken records).
    EmfWriter& raw(std::uint32_t type, const Bytes& params, std::int64_t size = -1) {
        put32(bytes_, type);
        put32(bytes_, std::uint32_t(size < 0 ? 8 + params.size() : std::uint64_t(size)));
        bytes_.insert(bytes_.end(), params.begin(), params.end());
        ++records_;
        return *this;
    }
    // EXTTEXTOUTW at x, y with optional advances.
    EmfWriter& text(std::int32_t x, std::int32_t y, const std::u16string& s,
                    const std::vector<std::int32_t>& dx = {}) {
        Bytes p;
        for (int i = 0; i < 4; ++i) put32(p, 0);  // bounds
        put32(p, 1);                              // graphics mode
        put32(p, 0);                              // scales
        put32(p, 0);
        put32(p, std::uint32_t(x));
        put32(p, std::uint32_t(y));
        put32(p, std::uint32_t(s.size()));
        const std::uint32_t offString = 76;  // the fixed part of the record
        const std::uint32_t textBytes = std::uint32_t((s.size() * 2 + 3) / 4 * 4);
        put32(p, offString);
        put32(p, 0);                              // options
        for (int i = 0; i < 4; ++i) put32(p, 0);  // box
        put32(p, dx.empty() ? 0 : offString + textBytes);
        for (char16_t c : s) put16(p, c);
        while ((p.size() + 8) % 4) p.push_back(0);
        for (std::int32_t d : dx) put32(p, std::uint32_t(d));
        return raw(EmrExtTextOutW, p);
    }

    Bytes bytes(bool withEof = true) {
        Bytes out = bytes_;
        if (withEof) {
            for (std::uint32_t v : {14u, 20u, 0u, 0u, 20u}) put32(out, v);
        }
        set32(out, 48, std::uint32_t(out.size()));
        set32(out, 52, records_ + 2);
        return out;
    }

private:
    Bytes bytes_;
    std::uint32_t records_ = 0;
};

// A placeable Windows metafile: the 22-byte header (checksum computed), the 18-byte Windows
// header, the records, the end record.
class WmfWriter {
public:
    WmfWriter(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
              std::uint16_t unitsPerInch) {
        put32(bytes_, 0x9AC6CDD7);
        put16(bytes_, 0);
        for (std::int16_t v : {left, top, right, bottom}) put16(bytes_, std::uint16_t(v));
        put16(bytes_, unitsPerInch);
        put32(bytes_, 0);
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < 20; i += 2)
            sum ^= std::uint16_t(bytes_[i] | bytes_[i + 1] << 8);
        put16(bytes_, sum);
        for (std::uint16_t v : {1, 9, 0x300}) put16(bytes_, v);
        put32(bytes_, 0);  // size in words (not relied on)
        put16(bytes_, 4);  // objects
        put32(bytes_, 0);
        put16(bytes_, 0);
    }
    // A record of 16-bit parameters, in the order they are stored.
    WmfWriter& add(std::uint16_t function, std::initializer_list<std::int16_t> params) {
        return add(function, std::vector<std::int16_t>(params));
    }
    WmfWriter& add(std::uint16_t function, const std::vector<std::int16_t>& params) {
        put32(bytes_, std::uint32_t(3 + params.size()));
        put16(bytes_, function);
        for (std::int16_t p : params) put16(bytes_, std::uint16_t(p));
        return *this;
    }
    Bytes bytes() const {
        Bytes out = bytes_;
        put32(out, 3);
        put16(out, 0);
        return out;
    }
    // The file without its 22-byte placeable header: a plain Windows metafile.
    Bytes plain() const {
        const Bytes all = bytes();
        return Bytes(all.begin() + 22, all.end());
    }

private:
    Bytes bytes_;
};

// An image as a file of the given format ("PNG", "JPEG"), as Qt writes it.
inline QByteArray encodedImage(const QImage& image, const char* format) {
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return file;
}

// The parameters of STRETCHDIBITS of a bitmap (negative height: top row first) whose bits are
// a compressed file, drawn into target.
inline Bytes compressedBlitRecord(std::uint32_t compression, const QByteArray& file,
                                  QSize bitmap = QSize(2, -2), QRect target = QRect(0, 0, 20, 20)) {
    Bytes p;
    for (int v : {0, 0, target.width(), target.height(), target.x(), target.y(), 0, 0,
                  bitmap.width(), std::abs(bitmap.height()), 80, 40, 120, int(file.size()), 0,
                  0x00CC0020, target.width(), target.height()})
        put32(p, std::uint32_t(v));
    for (int v : {40, bitmap.width(), bitmap.height()}) put32(p, std::uint32_t(v));
    put16(p, 1);
    put16(p, 0);
    put32(p, compression);
    for (int i = 0; i < 5; ++i) put32(p, 0);
    p.insert(p.end(), file.begin(), file.end());
    while (p.size() % 4) p.push_back(0);
    return p;
}

// A packed 32-bit bitmap: the information header, then the pixels (0xRRGGBB) in the order they
// are stored, the bottom row first.
inline Bytes packedDib32(QSize size, const std::vector<std::uint32_t>& pixels) {
    Bytes p;
    for (int v : {40, size.width(), size.height()}) put32(p, std::uint32_t(v));
    put16(p, 1);
    put16(p, 32);
    for (int i = 0; i < 6; ++i) put32(p, 0);
    for (std::uint32_t pixel : pixels) put32(p, pixel);
    return p;
}

// The parameters of STRETCHDIBITS of that whole bitmap into target (a negative extent mirrors).
inline Bytes stretchDibRecord(QRect target, QSize bitmap,
                              const std::vector<std::uint32_t>& pixels) {
    const Bytes dib = packedDib32(bitmap, pixels);
    Bytes p;
    for (int v : {0, 0, 0, 0, target.x(), target.y(), 0, 0, bitmap.width(), bitmap.height(), 80, 40,
                  120, int(dib.size()) - 40, 0, 0x00CC0020, target.width(), target.height()})
        put32(p, std::uint32_t(v));
    p.insert(p.end(), dib.begin(), dib.end());
    return p;
}

}  // namespace fixture
