/* ifpng.spi: PNG pictures through libpng. */
#include "dib.h"
#include "plugin_entry.h"

#include <lcms2.h>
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
    png_bytep row; /* one row of RGBA pixels */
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
    free(d->row);
    DibFree(&d->dib);
    if (d->file)
        fclose(d->file);
}

/* A profile built for a file that gives its gamma (gAMA) and perhaps its primaries and white
 * point (cHRM) instead of a whole profile: sRGB's primaries and white where cHRM is missing;
 * a grey profile for a grey picture. Null when the values make no profile. */
static cmsHPROFILE GammaProfile(png_structp png, png_infop info, int colorType) {
    double gamma = 0.0;
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    double wx, wy, rx, ry, gx, gy, bx, by;
    cmsToneCurve* curve;
    cmsToneCurve* curves[3];
    cmsHPROFILE profile;
    if (!png_get_gAMA(png, info, &gamma) || gamma < 0.01 || gamma > 100.0)
        return NULL;
    if (png_get_cHRM(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by) && wy > 0 && ry > 0 &&
        gy > 0 && by > 0) {
        white.x = wx;
        white.y = wy;
        primaries.Red.x = rx;
        primaries.Red.y = ry;
        primaries.Green.x = gx;
        primaries.Green.y = gy;
        primaries.Blue.x = bx;
        primaries.Blue.y = by;
    }
    /* gAMA is the exponent of the encoding; the profile's curve decodes. */
    curve = cmsBuildGamma(NULL, 1.0 / gamma);
    if (!curve)
        return NULL;
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        profile = cmsCreateGrayProfile(&white, curve);
    } else {
        curves[0] = curves[1] = curves[2] = curve;
        profile = cmsCreateRGBProfile(&white, &primaries, curves);
    }
    cmsFreeToneCurve(curve);
    return profile;
}

/* The bitmap's colour space from the file's colour chunks: its ICC profile (iCCP), sRGB (sRGB),
 * or a profile built from gAMA and cHRM. A file with none of them is sRGB as it is. */
static int SetColour(PngDecode* d, int colorType) {
    png_charp name;
    int compression;
    png_bytep icc;
    png_uint_32 length;
    cmsHPROFILE built;
    cmsUInt32Number size = 0;
    void* bytes;
    int result = DecodeOk;
    if (png_get_iCCP(d->png, d->info, &name, &compression, &icc, &length) && length > 0)
        return DibSetProfile(&d->dib, icc, length);
    if (png_get_valid(d->png, d->info, PNG_INFO_sRGB))
        return DibSetSrgb(&d->dib);
    built = GammaProfile(d->png, d->info, colorType);
    if (!built)
        return DecodeOk;
    if (cmsSaveProfileToMem(built, NULL, &size) && size > 0) {
        bytes = malloc(size);
        if (!bytes)
            result = DecodeNoMemory;
        else if (cmsSaveProfileToMem(built, bytes, &size))
            result = DibSetProfile(&d->dib, bytes, size);
        free(bytes);
    }
    cmsCloseProfile(built);
    return result;
}

/* Reads the picture row by row, straight into the bitmap: every row (or, for an interlaced
 * file, every row of each of the seven passes) goes through one RGBA row buffer. Jumps back to
 * the caller's setjmp on any libpng error. */
static int Decode(PngDecode* d) {
    png_uint_32 width, height, y;
    int bitDepth, colorType, interlace, result, pass, passes;
    size_t rowBytes;

    png_init_io(d->png, d->file);
    png_read_info(d->png, d->info);
    png_get_IHDR(d->png, d->info, &width, &height, &bitDepth, &colorType, &interlace, NULL, NULL);

    /* Whatever the file holds becomes 8-bit RGBA: palettes and small gray depths expand,
     * transparency chunks become alpha, 16-bit samples are scaled, gray becomes RGB. The
     * passes of an interlaced file are read as they stand and placed pixel by pixel. */
    png_set_expand(d->png);
    png_set_scale_16(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(d->png, d->info);

    rowBytes = png_get_rowbytes(d->png, d->info);
    if (rowBytes != (size_t)width * 4u)
        return DecodeUnsupported;
    result = DibCreate(&d->dib, width, height);
    if (result == DecodeOk)
        result = SetColour(d, colorType);
    if (result != DecodeOk)
        return result;
    d->row = (png_bytep)malloc(rowBytes);
    if (!d->row)
        return DecodeNoMemory;

    passes = interlace == PNG_INTERLACE_ADAM7 ? PNG_INTERLACE_ADAM7_PASSES : 1;
    for (pass = 0; pass < passes; ++pass) {
        png_uint_32 rows = height, columns = width;
        if (passes > 1) {
            rows = PNG_PASS_ROWS(height, pass);
            columns = PNG_PASS_COLS(width, pass);
            /* libpng skips a pass without pixels. */
            if (rows == 0 || columns == 0)
                continue;
        }
        for (y = 0; y < rows; ++y) {
            png_read_row(d->png, d->row, NULL);
            if (passes > 1)
                DibPutRgbaPixels(&d->dib, PNG_ROW_FROM_PASS_ROW(y, pass),
                                 PNG_COL_FROM_PASS_COL(0, pass), PNG_PASS_COL_OFFSET(pass), d->row,
                                 columns, 0);
            else
                DibPutRgbaRow(&d->dib, y, d->row, 0);
        }
    }
    png_read_end(d->png, NULL);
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
