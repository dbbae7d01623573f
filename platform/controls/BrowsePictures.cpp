#include "platform/controls/BrowsePictures.h"

#include <QImage>
#include <map>

namespace {
// One character per pixel: "." transparent, then the classic 16-colour palette.
QPixmap fromArt(const char* const rows[16]) {
    static const std::map<char, QRgb> colours = {
        {'k', qRgb(0, 0, 0)},       {'w', qRgb(255, 255, 255)}, {'s', qRgb(192, 192, 192)},
        {'g', qRgb(128, 128, 128)}, {'y', qRgb(255, 255, 0)},   {'o', qRgb(128, 128, 0)},
        {'b', qRgb(0, 0, 255)},     {'n', qRgb(0, 0, 128)},     {'G', qRgb(0, 128, 0)},
        {'l', qRgb(0, 255, 0)},     {'r', qRgb(255, 0, 0)},     {'c', qRgb(0, 255, 255)},
        {'t', qRgb(0, 128, 128)},
    };
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x]; ++x) {
            const auto found = colours.find(rows[y][x]);
            if (found != colours.end()) image.setPixel(x, y, found->second);
        }
    return QPixmap::fromImage(image);
}

const char* const kOpenFolder[16] = {
    "................", "................", "................", ".gggg...........",
    "gyyyyg..........", "gyyyyyggggggg...", "gyyyyyyyyyyyg...", "gyyyggggggggggg.",
    "gyygyyyyyyyyyyk.", "gygyyyyyyyyyyk..", "ggyyyyyyyyyyyk..", "gyyyyyyyyyyyk...",
    "gkkkkkkkkkkkk...", "................", "................", "................"};
const char* const kClosedFolder[16] = {
    "................", "................", "................", ".gggg...........",
    "gyyyyg..........", "gggggggggggggk..", "gyyyyyyyyyyygk..", "gyyyyyyyyyyygk..",
    "gyyyyyyyyyyygk..", "gyyyyyyyyyyygk..", "gyyyyyyyyyyygk..", "gyyyyyyyyyyygk..",
    "gkkkkkkkkkkkkk..", "................", "................", "................"};
const char* const kDocument[16] = {
    "................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....",
    "..kwkkkkwkkkk...", "..kwwwwwwwwwk...", "..kwkkkkkkkwk...", "..kwwwwwwwwwk...",
    "..kwkkkkkkkwk...", "..kwwwwwwwwwk...", "..kwkkkkkkkwk...", "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...", "................"};
const char* const kFixed[16] = {
    "................", "................", "................", "................",
    "................", "................", "..kkkkkkkkkkkk..", ".kwwwwwwwwwwwwgk",
    ".kssssssssssssgk", ".kssssssssslsgk.", ".kggggggggggggk.", "..kkkkkkkkkkkk..",
    "................", "................", "................", "................"};
const char* const kRemovable[16] = {
    "................", "................", "................", "................",
    "................", "..kkkkkkkkkkkk..", ".kwwwwwwwwwwwwgk", ".ksskkkkkkkkssgk",
    ".kssssssssssssgk", ".ksssssssssslsk.", ".kggggggggggggk.", "..kkkkkkkkkkkk..",
    "................", "................", "................", "................"};
const char* const kCdRom[16] = {
    "................", "................", ".....kkkkkk.....", "...kkwwcwwwkk...",
    "..kwwwcwwbwwwk..", "..kwwwwcwbwwwk..", ".kwwwwwkkkwwwwk.", ".kccccckwkcccck.",
    ".kwwwwwkkkwwwwk.", "..kwwwbwwcwwwk..", "..kwwwbwwwcwwk..", "...kkwwwwwwkk...",
    ".....kkkkkk.....", "................", "................", "................"};
const char* const kNetwork[16] = {
    "................", "................", "................", "................",
    "..kkkkkkkkkkkk..", ".kwwwwwwwwwwwwgk", ".kssssssssssssgk", ".ksssssssssslsk.",
    ".kggggggggggggk.", "..kkkkkkkkkkkk..", ".......kk.......", ".......kk.......",
    "..kkkkkkkkkkkk..", "................", "................", "................"};
const char* const kRam[16] = {
    "................", "................", "................", "................",
    "................", "..kkkkkkkkkkkk..", ".kGGGGGGGGGGGGk.", ".kGkkGkkGkkGkGk.",
    ".kGGGGGGGGGGGGk.", ".kGGGGGGGGGGGGk.", "..kkkkkkkkkkkk..", "..y.y.y.y.y.y...",
    "................", "................", "................", "................"};
}  // namespace

namespace browsePicture {
const QPixmap& openFolder() {
    static const QPixmap picture = fromArt(kOpenFolder);
    return picture;
}
const QPixmap& closedFolder() {
    static const QPixmap picture = fromArt(kClosedFolder);
    return picture;
}
const QPixmap& document() {
    static const QPixmap picture = fromArt(kDocument);
    return picture;
}
const QPixmap& drive(DriveKind kind) {
    static const QPixmap fixed = fromArt(kFixed), removable = fromArt(kRemovable),
                         cdrom = fromArt(kCdRom), network = fromArt(kNetwork), ram = fromArt(kRam);
    switch (kind) {
        case DriveKind::Removable:
            return removable;
        case DriveKind::CdRom:
            return cdrom;
        case DriveKind::Network:
            return network;
        case DriveKind::Ram:
            return ram;
        case DriveKind::Fixed:
            break;
    }
    return fixed;
}
}  // namespace browsePicture
