/* One libjpeg decompression, driven step by step from C++. Every step that calls into libjpeg
   runs behind its own setjmp in C, so a fatal libjpeg error jumps back over C frames only and
   comes out as a failed status with the library's message code; no C++ frame is ever unwound by
   longjmp. Warnings are dropped. */
#ifndef PIXANE_JPEG_SESSION_H
#define PIXANE_JPEG_SESSION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PixaneJpeg PixaneJpeg;

typedef struct PixaneJpegHeader {
    unsigned width;
    unsigned height;
    int components; /* in the file */
    int grayscale;  /* single-component file */
    int cmyk;       /* four components (CMYK or YCCK): decoded to inverted CMYK */
    int progressive;
} PixaneJpegHeader;

typedef struct PixaneJpegOutput {
    unsigned width;
    unsigned height;
    int components; /* per output pixel: 1 (grey or palette index), 3 (RGB), 4 (CMYK) */
    int colours;    /* palette entries when quantised, else 0 */
} PixaneJpegOutput;

/* Null when out of memory. The session refers to data until destroyed. maxMemory bounds the
   library's own buffers; a file of more than maxScans scans fails with JERR_BAD_PROGRESSION. */
PixaneJpeg* pixaneJpegCreate(const unsigned char* data, size_t size, long maxMemory, int maxScans);
void pixaneJpegDestroy(PixaneJpeg* session);

/* Each returns 0 on success, else the libjpeg message code of the fatal error. */
int pixaneJpegReadHeader(PixaneJpeg* session, PixaneJpegHeader* header);
/* colours > 0 quantises to at most that many colours (grey levels for grey output). */
int pixaneJpegStart(PixaneJpeg* session, int colours, int grayscaleOutput, int smoothing,
                    PixaneJpegOutput* output);
/* Decodes up to count rows into rows[]; *done is the number of rows complete so far. */
int pixaneJpegReadRows(PixaneJpeg* session, unsigned char** rows, unsigned count, unsigned* done);
int pixaneJpegFinish(PixaneJpeg* session);
/* Palette entry index of a quantised output as 0xRRGGBB. */
unsigned pixaneJpegPaletteEntry(const PixaneJpeg* session, int index);

#ifdef __cplusplus
}
#endif

#endif
