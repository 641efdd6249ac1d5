/*
 * Writes 4-byte-a-pixel rows as an RGB TIFF through libtiff, as strips or as tiles. WriteRgbTiff
 * takes an upright picture, rearranges a copy of it to suit the orientation and hands that to
 * WriteStoredRgbTiff, which does all the file output and never moves a pixel itself. The two share
 * no state, and each frees its own buffer before returning.
 */
#include "tiff_fixture.h"

#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

int WriteStoredRgbTiff(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                       uint16_t orientation, uint32_t tileSize) {
    TIFF* tif = TIFFOpen(path, "w");
    uint8_t* buffer;
    uint32_t x, y, tx, ty;
    int ok = 1;
    if (!tif)
        return 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
/* The size_t cast comes first so that the index is not worked out in 32 bits. With width 37,
   PIXEL(2, 1) is 39 pixels in, at byte 156. */
#define PIXEL(c, r) (rgba + ((size_t)width * (r) + (c)) * 4u)
    if (tileSize == 0) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
        buffer = (uint8_t*)malloc((size_t)width * 3u);
        for (y = 0; ok && buffer && y < height; ++y) {
            for (x = 0; x < width; ++x)
                memcpy(buffer + 3u * x, PIXEL(x, y), 3);
            ok = TIFFWriteScanline(tif, buffer, y, 0) == 1;
        }
    } else {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tileSize);
        buffer = (uint8_t*)calloc((size_t)tileSize * tileSize, 3u);
        for (ty = 0; ok && buffer && ty < height; ty += tileSize)
            for (tx = 0; ok && tx < width; tx += tileSize) {
                /* Tiles at the right and bottom edges are only partly filled, and without this
                   they would keep pixels of the tile before. At width 37 with tiles of 16, the
                   last column starts at 32 and holds 5 picture pixels and 11 black ones. */
                memset(buffer, 0, (size_t)tileSize * tileSize * 3u);
                for (y = ty; y < ty + tileSize && y < height; ++y)
                    for (x = tx; x < tx + tileSize && x < width; ++x)
                        memcpy(buffer + ((size_t)(y - ty) * tileSize + (x - tx)) * 3u, PIXEL(x, y),
                               3);
                ok = TIFFWriteTile(tif, buffer, tx, ty, 0, 0) >= 0;
            }
    }
#undef PIXEL
    /* A failed allocation skips the loops with ok still 1, so it is turned into a failure here. */
    ok = ok && buffer != NULL;
    free(buffer);
    TIFFClose(tif);
    return ok ? 0 : 1;
}

int WriteRgbTiff(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                 uint16_t orientation, uint32_t tileSize) {
    /* BOTRIGHT sets both flags, a half turn: in a 37 x 150 picture, stored pixel (0, 0) comes from
       (36, 149). */
    const int bottomUp = orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_BOTRIGHT;
    const int mirrored = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT;
    uint8_t* stored = (uint8_t*)malloc((size_t)width * height * 4u);
    uint32_t x, y;
    int result;
    if (!stored)
        return 1;
    /* Stored pixel (c, r) is picture pixel (c, r), counted from the other end where the
     * orientation says so. */
    for (y = 0; y < height; ++y)
        for (x = 0; x < width; ++x)
            memcpy(stored + ((size_t)y * width + x) * 4u,
                   rgba + ((size_t)(bottomUp ? height - 1u - y : y) * width +
                           (mirrored ? width - 1u - x : x)) *
                              4u,
                   4);
    result = WriteStoredRgbTiff(path, stored, width, height, orientation, tileSize);
    free(stored);
    return result;
}
