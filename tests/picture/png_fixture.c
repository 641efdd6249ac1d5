/* PNG files that Qt's writer does not make: interlaced ones, and ones whose data ends early. */
#include "png_fixture.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct PngWrite {
    FILE* file;
    png_structp png;
    png_infop info;
    png_bytep row;
} PngWrite;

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
        if (setjmp(png_jmpbuf(w.png)) == 0) {
            int pass, passes;
            uint32_t y;
            png_write_info(w.png, w.info);
            passes = png_set_interlace_handling(w.png);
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
        w.row = (png_bytep)calloc(width, 4);
        // setjmp stands alone in its condition, so the two failures keep branches of their own.
        if (!w.row) { // NOLINT(bugprone-branch-clone)
            result = 1;
        } else if (setjmp(png_jmpbuf(w.png)) == 0) {
            png_write_info(w.png, w.info);
            png_set_flush(w.png, 1);
            png_write_row(w.png, w.row);
        } else {
            result = 1;
        }
    }
    End(&w);
    return result;
}
