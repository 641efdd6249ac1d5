/* iftiff.spi: TIFF pictures through libtiff (the first image of the file). */
#include "dib.h"
#include "plugin_entry.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <tiffio.h>

const char* const PluginItems[] = {
    "00IN",
    "TIFF import plug-in for Quorrel (libtiff)",
    "*.tif;*.tiff",
    "TIFF pictures",
};
const int32_t PluginItemCount = (int32_t)(sizeof PluginItems / sizeof PluginItems[0]);

/* libtiff's messages go nowhere: a damaged file is reported by the result alone. Answering 1
 * keeps libtiff's process-wide handlers out of it. */
static int Silent(TIFF* tif, void* userData, const char* module, const char* format, va_list args) {
    (void)tif;
    (void)userData;
    (void)module;
    (void)format;
    (void)args;
    return 1;
}

static TIFF* OpenSilently(const char* path) {
    TIFF* tif;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return NULL;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, NULL);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, NULL);
    tif = TIFFOpenExt(path, "r", options);
    TIFFOpenOptionsFree(options);
    return tif;
}

/* Rows at a time through libtiff's RGBA interface, which understands every photometric kind
 * and bit depth it supports and delivers premultiplied 8-bit samples. */
#define BAND_ROWS 64u

/* How the stored rows and columns lie in the picture. libtiff's RGBA interface reads the
 * turned orientations (5 to 8) as their unturned partners, and so does this plug-in. */
typedef struct Layout {
    int bottomUp; /* stored row 0 is the picture's last */
    int mirrored; /* stored column 0 is the picture's last */
} Layout;

static Layout LayoutOf(uint16_t orientation) {
    Layout layout = {0, 0};
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
    case ORIENTATION_RIGHTTOP:
        layout.mirrored = 1;
        break;
    case ORIENTATION_BOTRIGHT:
    case ORIENTATION_RIGHTBOT:
        layout.mirrored = 1;
        layout.bottomUp = 1;
        break;
    case ORIENTATION_BOTLEFT:
    case ORIENTATION_LEFTBOT:
        layout.bottomUp = 1;
        break;
    default:
        break;
    }
    return layout;
}

/* Stores count stored rows of raster, from stored row first on, as picture rows. */
static void PutBand(Dib* dib, const uint32_t* raster, uint8_t* row, uint32_t first, uint32_t count,
                    Layout layout) {
    uint32_t r, x;
    for (r = 0; r < count; ++r) {
        const uint32_t* pixel = raster + (size_t)r * dib->width;
        for (x = 0; x < dib->width; ++x) {
            uint8_t* out = row + 4u * (layout.mirrored ? dib->width - 1u - x : x);
            out[0] = (uint8_t)TIFFGetR(pixel[x]);
            out[1] = (uint8_t)TIFFGetG(pixel[x]);
            out[2] = (uint8_t)TIFFGetB(pixel[x]);
            out[3] = (uint8_t)TIFFGetA(pixel[x]);
        }
        DibPutRgbaRow(dib, layout.bottomUp ? dib->height - 1u - (first + r) : first + r, row, 1);
    }
}

/* The bitmap's colour space: the file's ICC profile (tag 34675) for grey and RGB pictures.
 * libtiff's RGBA interface turns CMYK and other kinds into RGB without a profile, so a profile
 * of theirs does not describe the bitmap and is left out. */
static int SetColour(TIFF* tif, Dib* dib) {
    uint32_t size = 0;
    void* icc = NULL;
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric != PHOTOMETRIC_RGB && photometric != PHOTOMETRIC_MINISBLACK &&
        photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_PALETTE &&
        photometric != PHOTOMETRIC_YCBCR)
        return DecodeOk;
    if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &icc) || !icc || size == 0)
        return DecodeOk;
    return DibSetProfile(dib, icc, size);
}

static int Decode(TIFF* tif, Dib* dib) {
    uint32_t width = 0, height = 0, y, band;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint32_t* raster;
    uint8_t* row;
    char message[1024];
    TIFFRGBAImage image;
    int result;

    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return DecodeBadData;
    if (!TIFFRGBAImageOK(tif, message))
        return DecodeUnsupported;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    result = DibCreate(dib, width, height);
    if (result == DecodeOk)
        result = SetColour(tif, dib);
    if (result != DecodeOk)
        return result;
    band = height < BAND_ROWS ? height : BAND_ROWS;
    raster = (uint32_t*)MallocArray((size_t)width * 4u, band);
    row = (uint8_t*)MallocArray(width, 4u);
    if (!raster || !row) {
        free(raster);
        free(row);
        return DecodeNoMemory;
    }
    result = DecodeBadData;
    if (TIFFRGBAImageBegin(&image, tif, 1, message)) {
        /* Bands are read in the file's own order, unturned; they are placed here. */
        image.req_orientation = orientation;
        result = DecodeOk;
        for (y = 0; y < height && result == DecodeOk; y += band) {
            const uint32_t count = height - y < band ? height - y : band;
            image.row_offset = (int)y;
            image.col_offset = 0;
            if (TIFFRGBAImageGet(&image, raster, width, count))
                PutBand(dib, raster, row, y, count, LayoutOf(orientation));
            else
                result = DecodeBadData;
        }
        TIFFRGBAImageEnd(&image);
    }
    free(raster);
    free(row);
    return result;
}

/* True when the file can be opened for reading. libtiff answers a missing file and a file that
 * is no TIFF alike, so the first is told apart here. */
static int Readable(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

int DecodePictureFile(const char* path, Dib* dib) {
    int result;
    TIFF* tif;
    if (!Readable(path))
        return DecodeCannotRead;
    tif = OpenSilently(path);
    if (!tif)
        return DecodeBadData;
    result = Decode(tif, dib);
    TIFFClose(tif);
    return result;
}
