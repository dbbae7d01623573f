#!/usr/bin/env python3
"""Draws the button glyphs (16-colour BMP, enabled and disabled image side by side, bottom-left
pixel transparent) and the program icon (MAINICON.ico, 16 x 16 and 32 x 32 in 256 colours).
Run from this folder; the files are kept in the repository, so the build never needs Python."""
import math
import struct

# The 16-colour palette; "." is the transparent olive.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CODES = {'k': 0, 'm': 1, 'G': 2, '.': 3, 'n': 4, 'p': 5, 't': 6, 's': 7, 'g': 8, 'r': 9,
         'l': 10, 'y': 11, 'b': 12, 'f': 13, 'c': 14, 'w': 15}
TRANSPARENT, WHITE, GREY = 3, 15, 8

GLYPHS = {
    'add': [
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwgk.",
        ".kwbbbbbbbbbbgk.",
        ".kwbbbbbbbwwbgk.",
        ".kwbbbbbbwwwwgk.",
        ".kwbbbbbbbbbbgk.",
        ".kwbbbbGbbbbbgk.",
        ".kwbbbGGGbbbbgk.",
        ".kwyyGGGGGyyygk.",
        ".kwyyyyyyyyyygk.",
        ".kwgggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................"],
    'addall': [
        "................",
        "......kkkkkkkkk.",
        "......kwbbbbbgk.",
        "......kwbbbbbgk.",
        "...kkkkkkkkkbgk.",
        "...kwbbbbbgkygk.",
        "...kwbbbbbgkggk.",
        "kkkkkkkkkbgkkkk.",
        "kwbbbbbgkygk....",
        "kwbbwbbgkggk....",
        "kwbbbbbgkkkk....",
        "kwbGbbbgk.......",
        "kwGGGyygk.......",
        "kwyyyyygk.......",
        "kkkkkkkkk.......",
        "................"],
    'clear': [
        "................",
        "................",
        "..........rr.k..",
        "..........rr....",
        "....n.....rr.k..",
        "...nb.....rr....",
        "..nbbbbbb.rr.k..",
        ".nbbbbbbb.rr....",
        "..nbbbbbb.rr.k..",
        "...nb.....rr....",
        "....n.....rr.k..",
        "..........rr....",
        "..........rr.k..",
        "................",
        "................",
        "................"],
    'clearall': [
        "................",
        "...........kk...",
        "..........kyyk..",
        ".........kyyyyk.",
        "........kyyyyk..",
        ".......kyyyyk...",
        "......kyyyyk....",
        ".....kyyyyk.....",
        "....kyyyyk......",
        "...krryyk.......",
        "...krrrk..k.....",
        "..k.krk.k.......",
        "....k.k...k.....",
        ".k..k..k........",
        "...k...k..k.....",
        "................"],
    'openlist': [
        "................",
        ".......y........",
        "..y....y....y...",
        "...y.......y....",
        ".....kkkkkk.....",
        ".....kwwwwkk....",
        "yy...kwwwwwk..yy",
        ".....kwkkkwk....",
        ".....kwwwwwk....",
        ".....kwkkkwk....",
        ".....kwwwwwk....",
        "...y.kkkkkkk.y..",
        "..y.........y...",
        ".......y........",
        ".......y........",
        "................"],
    'savelist': [
        "................",
        "..kkkkkk........",
        "..kwwwwkk.......",
        "..kwkkwwk.......",
        "..kwwwrwk.......",
        "..kwkkrrrk......",
        "..kwwrrrrrk.....",
        "..kkkkrrrkkkk...",
        "...kkkkrkkkkkk..",
        "...ksswwwwwsgk..",
        "...ksswwwwwsgk..",
        "...ksssssssssk..",
        "...kssgggggssk..",
        "...kssgkggsssk..",
        "...kkkkkkkkkkk..",
        "................"],
    'show': [
        "................",
        "................",
        "....kkk..kkk....",
        "...kgsgk.kgsgk..",
        "...kgkgk.kgkgk..",
        "....kkk..kkk....",
        ".kkkkkkkkkkkk...",
        ".kssssssssssgk..",
        ".kswwwwwwwwsgkkk",
        ".ksrsGssssssgkgk",
        ".kssssssssssgkgk",
        ".kssssssssssgkkk",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................"],
    'about': [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knnnnnnnnnnsks.",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kwkkkkkkkwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwkkkkkwwwwrwk.",
        ".kwwwwwwwwwwrwk.",
        ".kwkkkkkkwbwrwk.",
        ".kwwwwwwwwbwrwk.",
        ".kwkkkkwGwbwrwk.",
        ".kwwwwwwGwbwrwk.",
        ".kwwwwwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................"],
    'exit': [
        "..................",
        ".....kkkkkkkk.....",
        ".....kGllllGk.....",
        ".....kkkkkkkk.....",
        "..................",
        ".....kkkkkkkkkk...",
        "...kkkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmykwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "..kmmkwwwwwwwwk...",
        "...kkkwwwwwwwwk...",
        ".....kkkkkkkkkk...",
        ".................."],
}


def luma(code):
    r, g, b = PALETTE[code]
    return 0.3 * r + 0.59 * g + 0.11 * b


def disabled(pixels):
    """Grey and white, embossed: dark pixels become grey with a white copy one pixel down-right."""
    h, w = len(pixels), len(pixels[0])
    out = [[TRANSPARENT] * w for _ in range(h)]
    dark = [[pixels[y][x] != TRANSPARENT and luma(pixels[y][x]) < 160 for x in range(w)]
            for y in range(h)]
    for y in range(h):
        for x in range(w):
            if dark[y][x] and y + 1 < h and x + 1 < w:
                out[y + 1][x + 1] = WHITE
    for y in range(h):
        for x in range(w):
            if dark[y][x]:
                out[y][x] = GREY
    out[h - 1][0] = TRANSPARENT
    return out


def write_bmp4(path, pixels):
    h, w = len(pixels), len(pixels[0])
    row_bytes = ((w + 1) // 2 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            if x % 2 == 0:
                row[x // 2] |= pixels[y][x] << 4
            else:
                row[x // 2] |= pixels[y][x]
        data += row
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    with open(path, 'wb') as f:
        f.write(header + info + palette + bytes(data))


def glyph(name, rows):
    size = len(rows)
    assert all(len(r) == size for r in rows), name
    assert rows[-1][0] == '.', name
    enabled = [[CODES[c] for c in r] for r in rows]
    grey = disabled(enabled)
    both = [enabled[y] + grey[y] for y in range(size)]
    write_bmp4(name + '.bmp', both)


# The program icon: a magnifying glass lying flat, seen from above at a slant: a blue lens in a
# black rim, the black handle reaching towards the top right.
def icon_pixels(size):
    s = size / 32.0
    transparent = None
    px = [[transparent] * size for _ in range(size)]
    cx, cy, rx, ry = 12 * s, 20 * s, 10.5 * s, 7 * s
    for y in range(size):
        for x in range(size):
            fx, fy = x + 0.5, y + 0.5
            # handle: a thick segment from the rim up to the top right
            ax, ay, bx, by = 20.5 * s, 14.5 * s, 30 * s, 3 * s
            t = max(0.0, min(1.0, ((fx - ax) * (bx - ax) + (fy - ay) * (by - ay)) /
                             ((bx - ax) ** 2 + (by - ay) ** 2)))
            dist = math.hypot(fx - (ax + t * (bx - ax)), fy - (ay + t * (by - ay)))
            if dist <= max(1.0, 1.8 * s):
                px[y][x] = (0, 0, 0)
            e = ((fx - cx) / rx) ** 2 + ((fy - cy) / ry) ** 2
            rim = 1.0 - 2.2 / (ry if size > 16 else ry * 1.4)
            if e <= 1.0:
                if e >= rim:
                    px[y][x] = (0, 0, 0)
                else:
                    # lighter towards the top left, like a glint on the glass
                    shade = (fx - cx) / rx + (fy - cy) / ry
                    if shade < -0.9:
                        px[y][x] = (255, 255, 255)
                    elif shade < -0.2:
                        px[y][x] = (0, 128, 255)
                    else:
                        px[y][x] = (0, 0, 255)
    return px


def ico_entry(size):
    px = icon_pixels(size)
    colours = [(0, 0, 0)]
    for row in px:
        for c in row:
            if c is not None and c not in colours:
                colours.append(c)
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            c = px[y][x]
            xor.append(colours.index(c) if c is not None else 0)
    mask_row = ((size + 31) // 32) * 4
    andmask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(size):
            if px[y][x] is None:
                row[x // 8] |= 0x80 >> (x % 8)
        andmask += row
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 8, 0, len(xor) + len(andmask),
                       0, 0, 256, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return info + pal + bytes(xor) + bytes(andmask)


def write_icon(path):
    images = [(16, ico_entry(16)), (32, ico_entry(32))]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    for name, rows in GLYPHS.items():
        glyph(name, rows)
    write_icon('../MAINICON.ico')
