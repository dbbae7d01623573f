/* Writes a metafile that fills its whole frame with one colour, with no outline:
 *   solid-metafile emf|wmf WIDTH HEIGHT RRGGBB FILE
 * The enhanced one is recorded on a reference device of one pixel per millimetre, the placeable
 * one at 96 units per inch, so both measure WIDTH x HEIGHT pixels on a 96 dpi display. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned char out[512];
static size_t used;

static void put16(uint32_t v) {
    out[used++] = (unsigned char)v;
    out[used++] = (unsigned char)(v >> 8);
}
static void put32(uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
}
static void set32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (unsigned char)(v >> (8 * i));
}

static void enhanced(uint32_t w, uint32_t h, uint32_t colorref) {
    put32(1);                                               /* header record */
    put32(108);
    put32(0), put32(0), put32(w - 1), put32(h - 1);         /* bounds, pixels */
    put32(0), put32(0), put32(w * 100), put32(h * 100);     /* frame, 0.01 mm */
    put32(0x464D4520);                                      /* " EMF" */
    put32(0x10000);
    put32(0);                                               /* total size, set below */
    put32(6);                                               /* records */
    put16(2), put16(0);                                     /* handles */
    put32(0), put32(0), put32(0);                           /* description, palette */
    put32(1000), put32(1000), put32(1000), put32(1000);     /* device: pixels, millimetres */
    put32(0), put32(0), put32(0);                           /* pixel format, OpenGL */
    put32(1000000), put32(1000000);                         /* micrometres */
    put32(39), put32(24), put32(1), put32(0), put32(colorref), put32(0); /* solid brush 1 */
    put32(37), put32(12), put32(1);                         /* select it */
    put32(37), put32(12), put32(0x80000008);                /* select the stock null pen */
    put32(43), put32(24), put32(0), put32(0), put32(w), put32(h);        /* rectangle */
    put32(14), put32(20), put32(0), put32(16), put32(20);   /* end */
    set32(48, (uint32_t)used);
}

static void placeable(uint32_t w, uint32_t h, uint32_t colorref) {
    put32(0x9AC6CDD7);
    put16(0);
    put16(0), put16(0), put16(w), put16(h);                 /* bounding box */
    put16(96);                                              /* units per inch */
    put32(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= (uint16_t)(out[i] | out[i + 1] << 8);
    put16(sum);
    const size_t start = used;
    put16(1), put16(9), put16(0x300);
    put32(0);                                               /* size in words, set below */
    put16(2);                                               /* objects */
    put32(8);                                               /* largest record, words */
    put16(0);
    put32(5), put16(0x020B), put16(0), put16(0);            /* window origin y, x */
    put32(5), put16(0x020C), put16(h), put16(w);            /* window extent y, x */
    put32(7), put16(0x02FC), put16(0), put32(colorref), put16(0);        /* solid brush */
    put32(4), put16(0x012D), put16(0);
    put32(8), put16(0x02FA), put16(5), put16(0), put16(0), put32(0);     /* null pen */
    put32(4), put16(0x012D), put16(1);
    put32(7), put16(0x041B), put16(h), put16(w), put16(0), put16(0);     /* rectangle */
    put32(3), put16(0);                                     /* end */
    set32(start + 6, (uint32_t)((used - start) / 2));
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s emf|wmf WIDTH HEIGHT RRGGBB FILE\n", argv[0]);
        return 2;
    }
    const uint32_t w = (uint32_t)strtoul(argv[2], NULL, 10), h = (uint32_t)strtoul(argv[3], NULL, 10);
    const uint32_t rgb = (uint32_t)strtoul(argv[4], NULL, 16);
    const uint32_t colorref = (rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    if (w == 0 || h == 0 || w > 32767 || h > 32767) return 2;
    if (strcmp(argv[1], "emf") == 0) {
        enhanced(w, h, colorref);
    } else {
        placeable(w, h, colorref);
    }
    FILE* f = fopen(argv[5], "wb");
    if (!f || fwrite(out, 1, used, f) != used || fclose(f) != 0) return 1;
    return 0;
}
