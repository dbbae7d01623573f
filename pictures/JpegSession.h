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
    int showable; /* a colour space that the output can be made from (1, 3 or 4 components) */
} PixaneJpegHeader;

typedef struct PixaneJpegOutput {
    unsigned width;
    unsigned height;
    int components; /* per output pixel: 1 (grey or palette index), 3 (RGB), 4 (CMYK) */
    int colours;    /* palette entries when quantised, else 0 */
} PixaneJpegOutput;

/* What one decompression may spend beside its output. */
typedef struct PixaneJpegBounds {
    long maxMemory; /* the library's own buffers (whole-image coefficients, quantiser's image) */
    int maxScans;   /* more scans fail with JERR_BAD_PROGRESSION */
    /* Coefficient blocks read over all scans, arithmetic-coded ones counted arithmeticCost
       times: at most the larger of minWork and workPerBlock per block of the picture, else
       JERR_BAD_PROGRESSION. */
    long minWork;
    int workPerBlock;
    int arithmeticCost;
    /* Asked between rows and between scans; non-zero ends the decompression with
       PIXANE_JPEG_STOPPED. May be null. */
    int (*stop)(void* context);
    void* stopContext;
} PixaneJpegBounds;

/* The status of a step that stop ended; never a libjpeg message code. */
#define PIXANE_JPEG_STOPPED (-2)

/* Null when out of memory. The session refers to data and bounds until destroyed. */
PixaneJpeg* pixaneJpegCreate(const unsigned char* data, size_t size,
                             const PixaneJpegBounds* bounds);
void pixaneJpegDestroy(PixaneJpeg* session);

/* Each returns 0 on success, PIXANE_JPEG_STOPPED, else the libjpeg message code of the fatal
   error. */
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
