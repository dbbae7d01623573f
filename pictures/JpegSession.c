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
    const PixaneJpegBounds* bounds;
    long work;     /* coefficient blocks read so far, weighted */
    long maxWork;  /* set once the picture's size is known */
    int lastScan;  /* where the input stood at the last progress call */
    JDIMENSION lastRow;
    int stopped;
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

/* Blocks in one row of iMCUs of the scan being read. */
static long blocksPerInputRow(j_decompress_ptr cinfo) {
    long blocks = 0;
    int i;
    if (cinfo->comps_in_scan == 1)
        return (long)cinfo->MCUs_per_row * cinfo->cur_comp_info[0]->v_samp_factor;
    for (i = 0; i < cinfo->comps_in_scan; ++i) blocks += cinfo->cur_comp_info[i]->MCU_blocks;
    return blocks * (long)cinfo->MCUs_per_row;
}

/* Called by the library between rows of input and of output. Every scan of a multi-scan file is
   one more pass over its part of the picture, so the blocks read over all scans (the
   arithmetic decoder at its own, higher cost per block) are what bounds the work of a file of a
   given size; the number of scans bounds the bookkeeping. */
static void checkProgress(j_common_ptr common) {
    j_decompress_ptr cinfo = (j_decompress_ptr)common;
    PixaneJpeg* session = (PixaneJpeg*)common->client_data;
    const PixaneJpegBounds* bounds = session->bounds;
    if (bounds->stop && bounds->stop(bounds->stopContext)) {
        session->stopped = 1;
        ERREXIT(common, JERR_BAD_PROGRESSION);
    }
    if (cinfo->input_scan_number > bounds->maxScans) ERREXIT(common, JERR_BAD_PROGRESSION);
    if (cinfo->input_scan_number == session->lastScan && cinfo->input_iMCU_row == session->lastRow)
        return;
    session->lastScan = cinfo->input_scan_number;
    session->lastRow = cinfo->input_iMCU_row;
    if (cinfo->comps_in_scan <= 0) return;
    session->work += blocksPerInputRow(cinfo) * (cinfo->arith_code ? bounds->arithmeticCost : 1);
    if (session->maxWork > 0 && session->work > session->maxWork)
        ERREXIT(common, JERR_BAD_PROGRESSION);
}

/* The most work that the picture's size allows, from its frame header. */
static long workLimit(j_decompress_ptr cinfo, const PixaneJpegBounds* bounds) {
    long blocks = 0;
    int i;
    for (i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info* component = &cinfo->comp_info[i];
        blocks += (long)component->width_in_blocks * (long)component->height_in_blocks;
    }
    blocks *= bounds->workPerBlock;
    return blocks > bounds->minWork ? blocks : bounds->minWork;
}

/* The message code of the error that jumped back; 0 means success to the caller, and libjpeg
   never raises code 0, but keep the two apart regardless. */
static int failureCode(PixaneJpeg* session) {
    int code;
    if (session->stopped) return PIXANE_JPEG_STOPPED;
    code = session->errors.msg_code;
    return code != 0 ? code : -1;
}

static int createDecompress(PixaneJpeg* session) {
    /* Only an allocation failure can jump back here. */
    if (setjmp(session->jump)) return 0;
    jpeg_create_decompress(&session->cinfo);
    session->created = 1;
    /* Bounds libjpeg's own buffers (the whole-image coefficients of a multi-scan file): with
       no backing store, arrays beyond it fail with JERR_NO_BACKING_STORE before they are made. */
    session->cinfo.mem->max_memory_to_use = session->bounds->maxMemory;
    /* After the creation, which clears the structure. */
    session->progress.progress_monitor = checkProgress;
    session->cinfo.progress = &session->progress;
    return 1;
}

PixaneJpeg* pixaneJpegCreate(const unsigned char* data, size_t size,
                             const PixaneJpegBounds* bounds) {
    PixaneJpeg* session = (PixaneJpeg*)calloc(1, sizeof(PixaneJpeg));
    if (!session) return NULL;
    session->data = data;
    session->size = size;
    session->cinfo.err = jpeg_std_error(&session->errors);
    session->errors.error_exit = errorExit;
    session->errors.emit_message = dropMessage;
    session->errors.output_message = dropOutput;
    session->cinfo.client_data = session;
    session->bounds = bounds;
    session->lastScan = -1;
    if (!createDecompress(session)) {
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
    session->maxWork = workLimit(cinfo, session->bounds);
    header->width = cinfo->image_width;
    header->height = cinfo->image_height;
    header->components = cinfo->num_components;
    header->grayscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    header->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    header->progressive = cinfo->progressive_mode ? 1 : 0;
    header->showable = cinfo->jpeg_color_space != JCS_UNKNOWN;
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
