/* A YCCK-coded CMYK JPEG, written with libjpeg (ImageMagick writes CMYK JPEGs as CMYK). */
#include "ycck_fixture.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* The libjpeg error manager has to stay the first member: JumpBack gets only the pointer in
   info->err and casts it to FixtureError to reach the jump buffer behind it. */
typedef struct FixtureError {
    struct jpeg_error_mgr manager;
    jmp_buf jump;
} FixtureError;

static void JumpBack(j_common_ptr info) {
    longjmp(((FixtureError*)info->err)->jump, 1);
}

int WriteYcckJpeg(const char* path, const uint8_t* inks, uint32_t width, uint32_t height,
                  const uint8_t* icc, size_t size) {
    struct jpeg_compress_struct info;
    FixtureError error;
    FILE* volatile file = fopen(path, "wb");
    uint8_t* volatile row = (uint8_t*)malloc((size_t)width * 4u);
    /* Starts as failure and turns 0 only after the last step; volatile keeps the value defined
       after a longjmp. */
    volatile int result = 1;
    if (!file || !row) {
        if (file)
            fclose(file);
        free(row);
        return 1;
    }
    memset(&info, 0, sizeof info); /* nothing for jpeg_destroy_compress to free yet */
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    /* A fatal libjpeg error comes back here with 1, which skips the block, so both outcomes share
       the cleanup below. */
    if (setjmp(error.jump) == 0) {
        uint32_t x, y;
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        /* Needs in_color_space already set, and picks a file colour space itself, so the YCCK
           choice has to follow it. */
        jpeg_set_defaults(&info);
        /* YCCK under an Adobe segment (libjpeg writes one for YCCK by itself). */
        jpeg_set_colorspace(&info, JCS_YCCK);
        jpeg_set_quality(&info, 95, TRUE);
        jpeg_start_compress(&info, TRUE);
        /* The profile's segments must come after jpeg_start_compress and before the first row. */
        jpeg_write_icc_profile(&info, icc, (unsigned int)size);
        for (y = 0; y < height; ++y) {
            JSAMPROW rows[1];
            for (x = 0; x < width * 4u; ++x)
                row[x] = (uint8_t)(255u - inks[(size_t)y * width * 4u + x]); /* 0: full ink */
            rows[0] = row;
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        result = 0;
    }
    jpeg_destroy_compress(&info);
    fclose(file);
    free(row);
    return result;
}
