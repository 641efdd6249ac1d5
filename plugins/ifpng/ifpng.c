/* ifpng.spi: PNG pictures through libpng. */
#include "dib.h"
#include "plugin_entry.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

const char* const PluginItems[] = {
    "00IN",
    "PNG import plug-in for Quorrel (libpng " PNG_LIBPNG_VER_STRING ")",
    "*.png",
    "PNG pictures",
};
const int32_t PluginItemCount = (int32_t)(sizeof PluginItems / sizeof PluginItems[0]);

/* Everything a decode holds; freed in one place whether it ended normally or through the
 * error handler's jump. Only members change after setjmp, never the pointer to it. */
typedef struct PngDecode {
    FILE* file;
    png_structp png;
    png_infop info;
    png_bytep pixels; /* RGBA, top-down */
    png_bytepp rows;
    Dib dib;
} PngDecode;

static void SilentError(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void SilentWarning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

static void FreeDecode(PngDecode* d) {
    if (d->png)
        png_destroy_read_struct(&d->png, d->info ? &d->info : NULL, NULL);
    free(d->rows);
    free(d->pixels);
    DibFree(&d->dib);
    if (d->file)
        fclose(d->file);
}

/* Reads the whole picture into d->pixels as 8-bit RGBA and builds the bitmap. Jumps back to
 * the caller's setjmp on any libpng error. */
static int Decode(PngDecode* d) {
    png_uint_32 width, height, y;
    int bitDepth, colorType, result;
    size_t rowBytes;

    png_init_io(d->png, d->file);
    png_read_info(d->png, d->info);
    png_get_IHDR(d->png, d->info, &width, &height, &bitDepth, &colorType, NULL, NULL, NULL);

    /* Whatever the file holds becomes 8-bit RGBA: palettes and small gray depths expand,
     * transparency chunks become alpha, 16-bit samples are scaled, gray becomes RGB. */
    png_set_expand(d->png);
    png_set_scale_16(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);

    rowBytes = png_get_rowbytes(d->png, d->info);
    if (rowBytes != (size_t)width * 4u)
        return DecodeUnsupported;
    result = DibCreate(&d->dib, width, height);
    if (result != DecodeOk)
        return result;
    d->pixels = (png_bytep)MallocArray(rowBytes, height);
    d->rows = (png_bytepp)MallocArray(sizeof(png_bytep), height);
    if (!d->pixels || !d->rows)
        return DecodeNoMemory;
    for (y = 0; y < height; ++y)
        d->rows[y] = d->pixels + (size_t)y * rowBytes;
    png_read_image(d->png, d->rows);
    png_read_end(d->png, NULL);

    for (y = 0; y < height; ++y)
        DibPutRgbaRow(&d->dib, y, d->rows[y], 0);
    return DecodeOk;
}

int DecodePictureFile(const char* path, Dib* dib) {
    int result;
    PngDecode* d = (PngDecode*)calloc(1, sizeof *d);
    if (!d)
        return DecodeNoMemory;
    d->file = fopen(path, "rb");
    if (!d->file) {
        FreeDecode(d);
        free(d);
        return DecodeCannotRead;
    }
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, SilentError, SilentWarning);
    if (d->png)
        d->info = png_create_info_struct(d->png);
    if (!d->png || !d->info) {
        FreeDecode(d);
        free(d);
        return DecodeNoMemory;
    }

    if (setjmp(png_jmpbuf(d->png)) == 0)
        result = Decode(d);
    else
        result = DecodeBadData;

    if (result == DecodeOk) {
        /* The bitmap goes to the caller; the rest of the decode is freed here. */
        *dib = d->dib;
        d->dib.info = NULL;
        d->dib.bits = NULL;
    }
    FreeDecode(d);
    free(d);
    return result;
}
