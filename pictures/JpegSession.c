#include "pictures/JpegSession.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

/* After stdio.h: jpeglib.h needs FILE. */
#include <jerror.h>
#include <jpeglib.h>

struct PixaneJpeg {
    struct jpeg_decompress_struct cinfo;
    struct jpeg_error_mgr errors;
    struct jpeg_progress_mgr progress;
    int maxScans;
    jmp_buf jump;
    const unsigned char* data;
    size_t size;
    int created;
    int sourceSet;
};

static void errorExit(j_common_ptr cinfo) {
    PixaneJpeg* session = (PixaneJpeg*)cinfo->client_data;
    longjmp(session->jump, 1);
}

static void dropMessage(j_common_ptr cinfo, int level) {
    (void)cinfo;
    (void)level;
}

static void dropOutput(j_common_ptr cinfo) { (void)cinfo; }

/* Called by the library as it reads the file: every scan of a progressive file is one more pass
   over the whole picture, so their number is what bounds the work of a file of a given size. */
static void checkProgress(j_common_ptr cinfo) {
    j_decompress_ptr decompress = (j_decompress_ptr)cinfo;
    PixaneJpeg* session = (PixaneJpeg*)cinfo->client_data;
    if (decompress->input_scan_number > session->maxScans) ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

/* The message code of the error that jumped back; 0 means success to the caller, and libjpeg
   never raises code 0, but keep the two apart regardless. */
static int failureCode(PixaneJpeg* session) {
    int code = session->errors.msg_code;
    return code != 0 ? code : -1;
}

static int createDecompress(PixaneJpeg* session, long maxMemory) {
    /* Only an allocation failure can jump back here. */
    if (setjmp(session->jump)) return 0;
    jpeg_create_decompress(&session->cinfo);
    session->created = 1;
    /* Bounds libjpeg's own buffers (the whole-image coefficients of a progressive file). */
    session->cinfo.mem->max_memory_to_use = maxMemory;
    /* After the creation, which clears the structure. */
    session->progress.progress_monitor = checkProgress;
    session->cinfo.progress = &session->progress;
    return 1;
}

PixaneJpeg* pixaneJpegCreate(const unsigned char* data, size_t size, long maxMemory, int maxScans) {
    PixaneJpeg* session = (PixaneJpeg*)calloc(1, sizeof(PixaneJpeg));
    if (!session) return NULL;
    session->data = data;
    session->size = size;
    session->cinfo.err = jpeg_std_error(&session->errors);
    session->errors.error_exit = errorExit;
    session->errors.emit_message = dropMessage;
    session->errors.output_message = dropOutput;
    session->cinfo.client_data = session;
    session->maxScans = maxScans;
    if (!createDecompress(session, maxMemory)) {
        pixaneJpegDestroy(session);
        return NULL;
    }
    return session;
}

void pixaneJpegDestroy(PixaneJpeg* session) {
    if (!session) return;
    if (session->created) jpeg_destroy_decompress(&session->cinfo);
    free(session);
}

int pixaneJpegReadHeader(PixaneJpeg* session, PixaneJpegHeader* header) {
    struct jpeg_decompress_struct* cinfo = &session->cinfo;
    if (setjmp(session->jump)) return failureCode(session);
    /* An empty buffer is rejected here by the library itself (empty input). */
    jpeg_mem_src(cinfo, session->data, (unsigned long)session->size);
    session->sourceSet = 1;
    jpeg_read_header(cinfo, TRUE);
    header->width = cinfo->image_width;
    header->height = cinfo->image_height;
    header->components = cinfo->num_components;
    header->grayscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    header->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    header->progressive = cinfo->progressive_mode ? 1 : 0;
    return 0;
}

int pixaneJpegStart(PixaneJpeg* session, int colours, int grayscaleOutput, int smoothing,
                    PixaneJpegOutput* output) {
    struct jpeg_decompress_struct* cinfo = &session->cinfo;
    if (setjmp(session->jump)) return failureCode(session);
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    cinfo->do_block_smoothing = smoothing ? TRUE : FALSE;
    cinfo->buffered_image = FALSE;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK; /* turned into RGB by the caller */
    else if (grayscaleOutput)
        cinfo->out_color_space = JCS_GRAYSCALE;
    if (colours > 0 && cinfo->out_color_space != JCS_CMYK) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = colours;
    }
    jpeg_start_decompress(cinfo);
    output->width = cinfo->output_width;
    output->height = cinfo->output_height;
    output->components = cinfo->quantize_colors ? 1 : cinfo->out_color_components;
    output->colours = cinfo->quantize_colors ? cinfo->actual_number_of_colors : 0;
    return 0;
}

int pixaneJpegReadRows(PixaneJpeg* session, unsigned char** rows, unsigned count, unsigned* done) {
    struct jpeg_decompress_struct* cinfo = &session->cinfo;
    /* volatile: read after a jump back. */
    volatile unsigned read = 0;
    if (setjmp(session->jump)) {
        *done = cinfo->output_scanline;
        return failureCode(session);
    }
    while (read < count && cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION got = jpeg_read_scanlines(cinfo, (JSAMPARRAY)(rows + read), count - read);
        if (got == 0) break; /* a suspending source only; the memory source never suspends */
        read += got;
    }
    *done = cinfo->output_scanline;
    return 0;
}

int pixaneJpegFinish(PixaneJpeg* session) {
    if (setjmp(session->jump)) return failureCode(session);
    jpeg_finish_decompress(&session->cinfo);
    return 0;
}

unsigned pixaneJpegPaletteEntry(const PixaneJpeg* session, int index) {
    const struct jpeg_decompress_struct* cinfo = &session->cinfo;
    if (!cinfo->colormap || index < 0 || index >= cinfo->actual_number_of_colors) return 0;
    if (cinfo->out_color_components == 1) {
        unsigned v = cinfo->colormap[0][index];
        return (v << 16) | (v << 8) | v;
    }
    return ((unsigned)cinfo->colormap[0][index] << 16) |
           ((unsigned)cinfo->colormap[1][index] << 8) | (unsigned)cinfo->colormap[2][index];
}
