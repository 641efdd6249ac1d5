/* The picture that an import plug-in hands back: a 24-bit bottom-up device-independent bitmap
 * in two malloc blocks (the header, the pixel rows), filled from 8-bit RGBA pixels that are
 * composed over white, or written by the decoder straight into the pixel block. */
#ifndef QUORREL_PLUGINS_DIB_H
#define QUORREL_PLUGINS_DIB_H

#include "bridge/plugin_api.h"

#include <stddef.h>
#include <stdint.h>

/* GetPicture's results. */
enum {
    DecodeOk = 0,
    DecodeCannotRead = 1, /* the file cannot be opened or read */
    DecodeBadData = 2,    /* not this format, damaged or truncated */
    DecodeNoMemory = 3,   /* the picture is too large to hold */
    DecodeUnsupported = 4 /* a request or a variant of the format that this plug-in lacks */
};

typedef struct Dib {
    BitmapInfoHeader* info; /* malloc block */
    uint8_t* bits;          /* malloc block */
    uint32_t width, height;
    size_t stride; /* bytes per row, a multiple of 4 */
} Dib;

/* Allocates both blocks for a picture of width x height pixels (both at least 1); every row
 * must then be stored with DibPutRgbaRow. Returns DecodeOk, DecodeBadData for a size of 0 or
 * DecodeNoMemory; on failure nothing stays allocated. */
int DibCreate(Dib* dib, uint32_t width, uint32_t height);

/* As DibCreate, with a pixel block large enough for the whole picture as 8-bit RGBA rows
 * (width * 4 bytes each, bottom-up), for a decoder that writes them there itself and then calls
 * DibComposeBottomUpRgba. */
int DibCreateForRgba(Dib* dib, uint32_t width, uint32_t height);

/* Stores row y (0 = top) from width RGBA pixels; alpha is composed over white. With
 * premultiplied set, the colour samples already carry their alpha. */
void DibPutRgbaRow(Dib* dib, uint32_t y, const uint8_t* rgba, int premultiplied);

/* Stores row y (0 = top) from width RGB pixels (8-bit samples, red first), the row's first
 * pixel at its right end when reversed is set. */
void DibPutRgbRow(Dib* dib, uint32_t y, const uint8_t* rgb, int reversed);

/* Stores count RGBA pixels in row y (0 = top) at columns x, x + step, x + 2 * step, ...;
 * pixels beyond the row's end are dropped. */
void DibPutRgbaPixels(Dib* dib, uint32_t y, uint32_t x, uint32_t step, const uint8_t* rgba,
                      uint32_t count, int premultiplied);

/* The pixel block holds the picture's rows bottom-up, blue, green, red, as a decoder wrote
 * them: sets the rows' padding bytes to zero. */
void DibFinishBottomUp(Dib* dib);

/* The pixel block (made by DibCreateForRgba) holds the picture as bottom-up RGBA rows: composes
 * them over white in place into the bitmap's rows and gives the block back its bitmap size. */
void DibComposeBottomUpRgba(Dib* dib, int premultiplied);

/* Gives the bitmap the colour space of an ICC profile of size bytes: the header becomes a
 * version 5 header (PROFILE_EMBEDDED) with a copy of the profile right after it. Returns
 * DecodeOk or DecodeNoMemory (the bitmap then stays as it was). */
int DibSetProfile(Dib* dib, const void* icc, size_t size);

/* Says that the bitmap's pixels are sRGB: a version 5 header with LCS_sRGB. Returns DecodeOk
 * or DecodeNoMemory (the bitmap then stays as it was, which means sRGB too). */
int DibSetSrgb(Dib* dib);

/* Hands both blocks to the caller's places and forgets them. */
void DibHandOver(Dib* dib, void** pHBInfo, void** pHBm);

/* Frees whatever is still allocated. */
void DibFree(Dib* dib);

/* malloc of count * size bytes; null when the product does not fit in size_t. */
void* MallocArray(size_t count, size_t size);

/* The checks at the start of every GetPicture: the places are cleared, and only file input
 * with a path and the offset 0 (the picture is the whole file) is accepted. Returns DecodeOk or a
 * failure. */
int CheckPictureRequest(const char* buf, int32_t len, int32_t flag, void** pHBInfo, void** pHBm);

#endif
