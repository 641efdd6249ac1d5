/* ifpng.spi: PNG pictures through libpng. */
#include "common/png_colour_profile.h"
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
    /* For a file whose samples Little CMS takes at 16 bits (see PrepareWideSamples): the
     * transform, a row of those samples, and the colour space they go into (null: sRGB). */
    cmsHTRANSFORM wide;
    png_bytep wideRow;
    cmsHPROFILE wideSpace;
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
    free(d->wideRow);
    if (d->wide)
        cmsDeleteTransform(d->wide);
    if (d->wideSpace)
        cmsCloseProfile(d->wideSpace);
    DibFree(&d->dib);
    if (d->file)
        fclose(d->file);
}

/* The profile of a file that gives its gamma (gAMA) and perhaps its primaries and white point
 * (cHRM), or cHRM alone, instead of a whole profile; a grey profile for a grey picture when
 * grey is set. Null when the file has neither chunk, or their values make no profile. */
static cmsHPROFILE ChunkProfile(png_structp png, png_infop info, int grey) {
    double gamma = 0.0;
    PngChromaticities c;
    const int chromaticities = png_get_cHRM(png, info, &c.whiteX, &c.whiteY, &c.redX, &c.redY,
                                            &c.greenX, &c.greenY, &c.blueX, &c.blueY) != 0;
    if (!png_get_gAMA(png, info, &gamma))
        gamma = 0.0;
    return PngColourProfile(gamma, chromaticities ? &c : NULL, grey);
}

static int Grey(int colorType) {
    return colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
}

/* Gives the bitmap the colour space of a profile that Little CMS holds. */
static int SetBuiltProfile(Dib* dib, cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    void* bytes;
    int result = DecodeOk;
    if (!cmsSaveProfileToMem(profile, NULL, &size) || size == 0)
        return DecodeOk;
    bytes = malloc(size);
    if (!bytes)
        result = DecodeNoMemory;
    else if (cmsSaveProfileToMem(profile, bytes, &size))
        result = DibSetProfile(dib, bytes, size);
    free(bytes);
    return result;
}

/* The bitmap's colour space from the file's colour chunks: its ICC profile (iCCP), sRGB (sRGB),
 * or a profile built from gAMA and cHRM. A file with none of them is sRGB as it is. */
static int SetColour(PngDecode* d, int colorType) {
    png_charp name;
    int compression;
    png_bytep icc;
    png_uint_32 length;
    cmsHPROFILE built;
    int result;
    if (png_get_iCCP(d->png, d->info, &name, &compression, &icc, &length) && length > 0)
        return DibSetProfile(&d->dib, icc, length);
    if (png_get_valid(d->png, d->info, PNG_INFO_sRGB))
        return DibSetSrgb(&d->dib);
    built = ChunkProfile(d->png, d->info, Grey(colorType));
    if (!built)
        return DecodeOk;
    result = SetBuiltProfile(&d->dib, built);
    cmsCloseProfile(built);
    return result;
}

/* A 16-bit file whose colour space its gAMA and cHRM chunks give: its samples go through Little
 * CMS at their full precision into 8-bit samples with sRGB's tone curve (and the file's
 * primaries when cHRM gives them to a colour picture), since 8-bit samples in a linear or darker
 * coding cannot hold the dark end as the file does. Sets d->wide to the transform from 16-bit RGBA
 * rows (libpng's byte order) to 8-bit RGBA ones, and d->wideSpace to the space they go into (left
 * null for sRGB); leaves d->wide null when the file has another colour space, or when the transform
 * cannot be made. */
static void PrepareWideSamples(PngDecode* d, int bitDepth, int colorType) {
    png_charp name;
    int compression;
    png_bytep icc;
    png_uint_32 length;
    PngChromaticities c;
    cmsHPROFILE source, target;
    int primaries;
    if (bitDepth != 16 ||
        (png_get_iCCP(d->png, d->info, &name, &compression, &icc, &length) && length > 0) ||
        png_get_valid(d->png, d->info, PNG_INFO_sRGB))
        return;
    /* Grey samples are read as RGB ones, which the RGB profile keeps grey. */
    source = ChunkProfile(d->png, d->info, 0);
    if (!source)
        return;
    /* A grey picture stays grey whatever its primaries: its samples go into sRGB. */
    primaries =
        !Grey(colorType) && png_get_cHRM(d->png, d->info, &c.whiteX, &c.whiteY, &c.redX, &c.redY,
                                         &c.greenX, &c.greenY, &c.blueX, &c.blueY) != 0;
    target = primaries ? PngColourProfile(0.0, &c, 0) : cmsCreate_sRGBProfile();
    if (target)
        d->wide = cmsCreateTransform(source, TYPE_RGBA_16_SE, target, TYPE_RGBA_8,
                                     INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    cmsCloseProfile(source);
    if (d->wide && primaries)
        d->wideSpace = target;
    else if (target)
        cmsCloseProfile(target);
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
     * transparency chunks become alpha, 16-bit samples are scaled (or, see PrepareWideSamples,
     * converted by Little CMS), gray becomes RGB. The passes of an interlaced file are read as
     * they stand and placed pixel by pixel. */
    PrepareWideSamples(d, bitDepth, colorType);
    png_set_expand(d->png);
    if (!d->wide)
        png_set_scale_16(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFFFF, PNG_FILLER_AFTER);
    png_read_update_info(d->png, d->info);

    rowBytes = png_get_rowbytes(d->png, d->info);
    if (rowBytes != (size_t)width * (d->wide ? 8u : 4u))
        return DecodeUnsupported;
    result = DibCreate(&d->dib, width, height);
    if (result == DecodeOk && !d->wide)
        result = SetColour(d, colorType);
    else if (result == DecodeOk)
        result = d->wideSpace ? SetBuiltProfile(&d->dib, d->wideSpace) : DibSetSrgb(&d->dib);
    if (result != DecodeOk)
        return result;
    d->row = (png_bytep)MallocArray(width, 4);
    if (d->wide)
        d->wideRow = (png_bytep)malloc(rowBytes);
    if (!d->row || (d->wide && !d->wideRow))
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
            if (d->wide) {
                png_read_row(d->png, d->wideRow, NULL);
                cmsDoTransform(d->wide, d->wideRow, d->row, columns);
            } else {
                png_read_row(d->png, d->row, NULL);
            }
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
