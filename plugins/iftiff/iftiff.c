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

/* Reads the first image through libtiff's RGBA interface, which understands every photometric
 * kind and bit depth it supports and delivers premultiplied 8-bit samples. */
static int Decode(TIFF* tif, Dib* dib) {
    uint32_t width = 0, height = 0, x, y;
    uint32_t* raster;
    uint8_t* row;
    char message[1024];
    int result;

    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return DecodeBadData;
    if (!TIFFRGBAImageOK(tif, message))
        return DecodeUnsupported;
    result = DibCreate(dib, width, height);
    if (result != DecodeOk)
        return result;
    raster = (uint32_t*)MallocArray((size_t)width * 4u, height);
    row = (uint8_t*)MallocArray(width, 4u);
    if (!raster || !row) {
        free(raster);
        free(row);
        return DecodeNoMemory;
    }
    result = DecodeBadData;
    if (TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
        for (y = 0; y < height; ++y) {
            const uint32_t* pixel = raster + (size_t)y * width;
            for (x = 0; x < width; ++x) {
                row[4 * x + 0] = (uint8_t)TIFFGetR(pixel[x]);
                row[4 * x + 1] = (uint8_t)TIFFGetG(pixel[x]);
                row[4 * x + 2] = (uint8_t)TIFFGetB(pixel[x]);
                row[4 * x + 3] = (uint8_t)TIFFGetA(pixel[x]);
            }
            DibPutRgbaRow(dib, y, row, 1);
        }
        result = DecodeOk;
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
