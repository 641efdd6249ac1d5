/* iftiff.spi: TIFF pictures through libtiff (the first image of the file). */
#include "dib.h"
#include "plugin_entry.h"

#include <stdarg.h>
#include <stddef.h>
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
 * and bit depth it supports and delivers premultiplied 8-bit samples. A band starts where a
 * strip or a row of tiles starts and ends where one ends. */
#define BAND_ROWS 64u

/* How the stored rows and columns lie in the picture, from the orientation tag. */
typedef struct Layout {
    int turned;          /* stored rows are the picture's columns (orientations 5 to 8) */
    int rowsReversed;    /* stored row 0 is the picture's bottom or right edge */
    int columnsReversed; /* stored column 0 is the picture's right or bottom edge */
} Layout;

static Layout LayoutOf(uint16_t orientation) {
    Layout layout = {0, 0, 0};
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_BOTRIGHT:
        layout.rowsReversed = 1;
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_BOTLEFT:
        layout.rowsReversed = 1;
        break;
    case ORIENTATION_LEFTTOP:
        layout.turned = 1;
        break;
    case ORIENTATION_RIGHTTOP:
        layout.turned = 1;
        layout.rowsReversed = 1;
        break;
    case ORIENTATION_RIGHTBOT:
        layout.turned = 1;
        layout.rowsReversed = 1;
        layout.columnsReversed = 1;
        break;
    case ORIENTATION_LEFTBOT:
        layout.turned = 1;
        layout.columnsReversed = 1;
        break;
    default:
        break;
    }
    return layout;
}

/* Copies count packed pixels, each step pixels after the one before, as RGBA bytes. */
static void Gather(uint8_t* out, const uint32_t* pixel, ptrdiff_t step, uint32_t count) {
    uint32_t i;
    for (i = 0; i < count; ++i, pixel += step, out += 4) {
        out[0] = (uint8_t)TIFFGetR(*pixel);
        out[1] = (uint8_t)TIFFGetG(*pixel);
        out[2] = (uint8_t)TIFFGetB(*pixel);
        out[3] = (uint8_t)TIFFGetA(*pixel);
    }
}

/* Stores count stored rows of raster (storedWidth pixels each), from stored row first of
 * storedHeight on, where the layout puts them in the picture. line has room for the longer of
 * a stored row and a band's height. */
static void PutBand(Dib* dib, const uint32_t* raster, uint8_t* line, uint32_t storedWidth,
                    uint32_t storedHeight, uint32_t first, uint32_t count, Layout layout) {
    uint32_t r, c;
    if (!layout.turned) {
        for (r = 0; r < count; ++r) {
            const uint32_t* row = raster + (size_t)r * storedWidth;
            const uint32_t y = layout.rowsReversed ? storedHeight - 1u - (first + r) : first + r;
            if (layout.columnsReversed)
                Gather(line, row + storedWidth - 1u, -1, storedWidth);
            else
                Gather(line, row, 1, storedWidth);
            DibPutRgbaRow(dib, y, line, 1);
        }
        return;
    }
    /* Each stored column of the band is a piece of one picture row. */
    for (c = 0; c < storedWidth; ++c) {
        const uint32_t y = layout.columnsReversed ? storedWidth - 1u - c : c;
        if (layout.rowsReversed) {
            Gather(line, raster + (size_t)(count - 1u) * storedWidth + c, -(ptrdiff_t)storedWidth,
                   count);
            DibPutRgbaPixels(dib, y, storedHeight - first - count, 1, line, count, 1);
        } else {
            Gather(line, raster + c, (ptrdiff_t)storedWidth, count);
            DibPutRgbaPixels(dib, y, first, 1, line, count, 1);
        }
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

/* The rows a band holds: whole strips (or rows of tiles) of the file, at least BAND_ROWS of
 * them where the strips are shorter. Decoders start a strip at its beginning, and libtiff's
 * old-style JPEG decoder goes wrong on a strip read in parts, so a strip is read in parts only
 * when one strip's pixels would need more than BAND_MAX_BYTES: then in bands of BAND_ROWS
 * rounded up to whole sampling blocks of the colour samples. */
#define BAND_MAX_BYTES (256u << 20)

static uint32_t BandRows(TIFF* tif, uint32_t width, uint32_t height) {
    uint32_t unit = 0, band;
    uint16_t subH = 1, subV = 1;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit > height)
        unit = height;
    if ((uint64_t)width * 4u * unit > BAND_MAX_BYTES) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &subH, &subV);
        unit = subV > 1 ? subV : 1;
    }
    band = unit >= BAND_ROWS ? unit : (BAND_ROWS + unit - 1u) / unit * unit;
    return band < height ? band : height;
}

static int Decode(TIFF* tif, Dib* dib) {
    uint32_t width = 0, height = 0, y, band;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint32_t* raster;
    uint8_t* line;
    char message[1024];
    TIFFRGBAImage image;
    Layout layout;
    int result;

    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return DecodeBadData;
    if (!TIFFRGBAImageOK(tif, message))
        return DecodeUnsupported;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    layout = LayoutOf(orientation);
    result = layout.turned ? DibCreate(dib, height, width) : DibCreate(dib, width, height);
    if (result == DecodeOk)
        result = SetColour(tif, dib);
    if (result != DecodeOk)
        return result;
    band = BandRows(tif, width, height);
    raster = (uint32_t*)MallocArray((size_t)width * 4u, band);
    line = (uint8_t*)MallocArray(width > band ? width : band, 4u);
    if (!raster || !line) {
        free(raster);
        free(line);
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
                PutBand(dib, raster, line, width, height, y, count, layout);
            else
                result = DecodeBadData;
        }
        TIFFRGBAImageEnd(&image);
    }
    free(raster);
    free(line);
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
