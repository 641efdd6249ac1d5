/* PNG files that Qt's writer does not make: interlaced ones, ones whose data ends early, and
 * ones that give their gamma alone. */
#include "png_fixture.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

// What one file being written holds. Callers zero it first, so that End can tell from the null
// pointers what was never created.
typedef struct PngWrite {
    FILE* file;
    png_structp png;
    png_infop info;
    png_bytep row;
} PngWrite;

// Returns 1 at the first step that fails and leaves what it has already opened in w, so callers
// run End whatever the result. It sets no jump target: setjmp has to be called in a function that
// is still running when libpng jumps back, so each writer does that itself.
static int Begin(PngWrite* w, const char* path, uint32_t width, uint32_t height, int interlaced) {
    w->file = fopen(path, "wb");
    if (!w->file)
        return 1;
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    if (!w->png)
        return 1;
    w->info = png_create_info_struct(w->png);
    if (!w->info)
        return 1;
    png_init_io(w->png, w->file);
    png_set_IHDR(w->png, w->info, width, height, 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    return 0;
}

static void End(PngWrite* w) {
    // The info struct may be missing when its creation failed. The row needs no such check, as
    // free accepts NULL.
    if (w->png)
        png_destroy_write_struct(&w->png, w->info ? &w->info : NULL);
    free(w->row);
    if (w->file)
        fclose(w->file);
}

int WriteRgbaPng(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                 int interlaced) {
    PngWrite w = {0};
    int result = Begin(&w, path, width, height, interlaced);
    if (result == 0) {
        // setjmp gives 0 when first called; an error inside libpng comes back here with another
        // value and takes the else branch.
        if (setjmp(png_jmpbuf(w.png)) == 0) {
            int pass, passes;
            uint32_t y;
            png_write_info(w.png, w.info);
            passes = png_set_interlace_handling(w.png);
            // An interlaced file takes seven passes over all rows, a plain one a single pass. The
            // size_t cast keeps large offsets from wrapping where size_t has 64 bits: row 30000 of
            // a picture 40000 wide starts at byte 4.8 billion, beyond 32 bits.
            for (pass = 0; pass < passes; ++pass)
                for (y = 0; y < height; ++y)
                    png_write_row(w.png, rgba + (size_t)y * width * 4u);
            png_write_end(w.png, NULL);
        } else {
            result = 1;
        }
    }
    End(&w);
    return result;
}

int WriteClaimingPng(const char* path, uint32_t width, uint32_t height) {
    PngWrite w = {0};
    int result = Begin(&w, path, width, height, 0);
    if (result == 0) {
        // One row of zeros, which is transparent black in RGBA.
        w.row = (png_bytep)calloc(width, 4);
        // setjmp stands alone in its condition, so the two failures keep branches of their own.
        if (!w.row) { // NOLINT(bugprone-branch-clone)
            result = 1;
        } else if (setjmp(png_jmpbuf(w.png)) == 0) {
            png_write_info(w.png, w.info);
            // Asks libpng to flush after each row. With a height above 1 the last row never comes,
            // and png_write_end is left out on purpose, so nothing else would finish the
            // compressed data.
            png_set_flush(w.png, 1);
            png_write_row(w.png, w.row);
        } else {
            result = 1;
        }
    }
    End(&w);
    return result;
}

/* A ramp's sample of bitDepth bits (8 or 16) at position of count positions. */
static void PutRampSample(png_bytep row, uint32_t index, int bitDepth, uint32_t position,
                          uint32_t count) {
    const uint32_t top = bitDepth == 16 ? 65535u : 255u;
    // count must be at least 2 and position at most count - 1, which gives exactly top. The
    // product is taken in 64 bits because position * 65535 can pass 32. For 1024 positions,
    // position 1 gives 65535 / 1023 = 64.
    const uint32_t v = (uint32_t)((uint64_t)position * top / (count - 1u));
    if (bitDepth == 16) {
        // PNG stores 16-bit samples with the high byte first; index counts samples, not bytes.
        row[2 * index] = (png_byte)(v >> 8);
        row[2 * index + 1] = (png_byte)v;
    } else {
        row[index] = (png_byte)v;
    }
}

int WriteGammaPng(const char* path, int colorType, int bitDepth, double gamma,
                  const double* chromaticities, uint32_t width, uint32_t height, int interlaced) {
    PngWrite w = {0};
    // Starts as failure and becomes 0 only after png_write_end, so a failed creation or a jump
    // back from libpng leaves it at 1.
    volatile int result = 1;
    png_color palette[16];
    int i;
    w.file = fopen(path, "wb");
    if (w.file)
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    if (w.png)
        w.info = png_create_info_struct(w.png);
    // Six bytes a pixel fit the widest kind, 16-bit RGB; the other kinds use part of the row.
    if (w.info)
        w.row = (png_bytep)malloc((size_t)width * 6u);
    if (w.row && setjmp(png_jmpbuf(w.png)) == 0) {
        uint32_t x, y;
        int pass, passes;
        png_init_io(w.png, w.file);
        png_set_IHDR(w.png, w.info, width, height, bitDepth, colorType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (gamma != 0.0)
            png_set_gAMA(w.png, w.info, gamma);
        if (chromaticities)
            png_set_cHRM(w.png, w.info, chromaticities[0], chromaticities[1], chromaticities[2],
                         chromaticities[3], chromaticities[4], chromaticities[5], chromaticities[6],
                         chromaticities[7]);
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            for (i = 0; i < 16; ++i) {
                // 15 * 17 = 255, so red climbs the full range while green falls; blue wraps, with
                // entry 5 at 265 - 256 = 9.
                palette[i].red = (png_byte)(i * 17);
                palette[i].green = (png_byte)(255 - i * 17);
                palette[i].blue = (png_byte)((i * 53) % 256);
            }
            png_set_PLTE(w.png, w.info, palette, 16);
        }
        png_write_info(w.png, w.info);
        /* libpng takes every row once a pass and keeps the pass's pixels of it. */
        passes = interlaced ? png_set_interlace_handling(w.png) : 1;
        for (pass = 0; pass < passes; ++pass)
            for (y = 0; y < height; ++y) {
                // The row is built again in each pass from x and y alone, so all passes see the
                // same picture.
                for (x = 0; x < width; ++x) {
                    if (colorType == PNG_COLOR_TYPE_GRAY) { /* 16 bits, a ramp over the picture */
                        PutRampSample(w.row, x, 16, y * width + x, width * height);
                    } else if (colorType == PNG_COLOR_TYPE_PALETTE) { /* 4 bits */
                        const png_byte index = (png_byte)((x + y) % 16u);
                        // Two pixels share a byte, the left one in the high half. The even pixel
                        // assigns and so clears what the byte held before; the odd one then adds
                        // its half. At y = 0, pixels 2 and 3 give 0x23.
                        if (x % 2 == 0)
                            w.row[x / 2] = (png_byte)(index << 4);
                        else
                            w.row[x / 2] |= index;
                    } else { /* RGB */
                        PutRampSample(w.row, 3 * x, bitDepth, x, width);
                        PutRampSample(w.row, 3 * x + 1, bitDepth, y, height);
                        // x + y peaks at width + height - 2, the last of these positions, so blue
                        // reaches full value in the bottom right corner.
                        PutRampSample(w.row, 3 * x + 2, bitDepth, x + y, width + height - 1u);
                    }
                }
                png_write_row(w.png, w.row);
            }
        png_write_end(w.png, NULL);
        result = 0;
    }
    End(&w);
    return result;
}
