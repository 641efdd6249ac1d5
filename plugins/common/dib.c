#include "dib.h"

#include <stdlib.h>
#include <string.h>

/* The header records the size of the pixel block in 32 bits; larger pictures are refused. */
#define DIB_MAX_BYTES 0xFFFFFFFFu

/* Both blocks for a picture of width x height; with rgbaRoom set, the pixel block has room for
 * the whole picture as RGBA rows (never less than the bitmap's own size). */
static int Create(Dib* dib, uint32_t width, uint32_t height, int rgbaRoom) {
    uint64_t stride, size, block;
    memset(dib, 0, sizeof *dib);
    if (width == 0 || height == 0)
        return DecodeBadData;
    if (width > INT32_MAX || height > INT32_MAX)
        return DecodeNoMemory;
    stride = ((uint64_t)width * 3u + 3u) & ~(uint64_t)3u;
    size = stride * height;
    block = rgbaRoom ? (uint64_t)width * 4u * height : size;
    if (size > DIB_MAX_BYTES || block > SIZE_MAX)
        return DecodeNoMemory;
    dib->info = (BitmapInfoHeader*)calloc(1, sizeof(BitmapInfoHeader));
    dib->bits = (uint8_t*)malloc((size_t)block);
    if (!dib->info || !dib->bits) {
        DibFree(dib);
        return DecodeNoMemory;
    }
    dib->width = width;
    dib->height = height;
    dib->stride = (size_t)stride;
    dib->info->biSize = (uint32_t)sizeof(BitmapInfoHeader);
    dib->info->biWidth = (int32_t)width;
    dib->info->biHeight = (int32_t)height; /* positive: bottom-up */
    dib->info->biPlanes = 1;
    dib->info->biBitCount = 24;
    dib->info->biCompression = QUORREL_BI_RGB;
    dib->info->biSizeImage = (uint32_t)size;
    return DecodeOk;
}

int DibCreate(Dib* dib, uint32_t width, uint32_t height) {
    return Create(dib, width, height, 0);
}

int DibCreateForRgba(Dib* dib, uint32_t width, uint32_t height) {
    return Create(dib, width, height, 1);
}

/* c over white with alpha a, rounded to nearest: (c * a + 255 * (255 - a)) / 255. */
static uint8_t OverWhite(uint8_t c, uint8_t a) {
    return (uint8_t)(((unsigned)c * a + 255u * (255u - a) + 127u) / 255u);
}

/* A premultiplied sample over white: c + (255 - a), kept in range for samples above alpha. */
static uint8_t PremultipliedOverWhite(uint8_t c, uint8_t a) {
    const unsigned v = (unsigned)c + (255u - a);
    return (uint8_t)(v > 255u ? 255u : v);
}

/* Stores count RGBA pixels as blue, green, red, each step pixels after the one before. Every
 * pixel is read whole before its output is written, so the output may lie over the input as
 * long as it never runs ahead of it. */
static void StorePixels(uint8_t* out, size_t step, const uint8_t* rgba, uint32_t count,
                        int premultiplied) {
    uint32_t x;
    for (x = 0; x < count; ++x, rgba += 4, out += 3 * step) {
        const uint8_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
        if (premultiplied) {
            out[0] = PremultipliedOverWhite(b, a);
            out[1] = PremultipliedOverWhite(g, a);
            out[2] = PremultipliedOverWhite(r, a);
        } else {
            out[0] = OverWhite(b, a);
            out[1] = OverWhite(g, a);
            out[2] = OverWhite(r, a);
        }
    }
}

/* The block's row at index from its start, its padding bytes set to zero. */
static uint8_t* StoredRow(Dib* dib, uint32_t index) {
    uint8_t* row = dib->bits + (size_t)index * dib->stride;
    memset(row + (size_t)dib->width * 3u, 0, dib->stride - (size_t)dib->width * 3u);
    return row;
}

void DibPutRgbaRow(Dib* dib, uint32_t y, const uint8_t* rgba, int premultiplied) {
    DibPutRgbaPixels(dib, y, 0, 1, rgba, dib->width, premultiplied);
}

void DibPutRgbaPixels(Dib* dib, uint32_t y, uint32_t x, uint32_t step, const uint8_t* rgba,
                      uint32_t count, int premultiplied) {
    if (y >= dib->height || x >= dib->width || step == 0)
        return;
    if (count > (dib->width - 1u - x) / step + 1u)
        count = (dib->width - 1u - x) / step + 1u;
    StorePixels(StoredRow(dib, dib->height - 1u - y) + (size_t)x * 3u, step, rgba, count,
                premultiplied);
}

void DibPutRgbRow(Dib* dib, uint32_t y, const uint8_t* rgb, int reversed) {
    uint8_t* out;
    uint32_t x;
    if (y >= dib->height)
        return;
    out = StoredRow(dib, dib->height - 1u - y);
    if (reversed) {
        out += (size_t)(dib->width - 1u) * 3u;
        for (x = 0; x < dib->width; ++x, rgb += 3, out -= 3) {
            out[0] = rgb[2];
            out[1] = rgb[1];
            out[2] = rgb[0];
        }
        return;
    }
    for (x = 0; x < dib->width; ++x, rgb += 3, out += 3) {
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
    }
}

void DibFinishBottomUp(Dib* dib) {
    uint32_t y;
    for (y = 0; y < dib->height; ++y)
        (void)StoredRow(dib, y);
}

void DibComposeBottomUpRgba(Dib* dib, int premultiplied) {
    uint32_t y;
    uint8_t* smaller;
    /* Row y of the output never starts after row y of the input, nor runs ahead of it. */
    for (y = 0; y < dib->height; ++y) {
        const uint8_t* rgba = dib->bits + (size_t)y * dib->width * 4u;
        StorePixels(dib->bits + (size_t)y * dib->stride, 1, rgba, dib->width, premultiplied);
        (void)StoredRow(dib, y);
    }
    smaller = (uint8_t*)realloc(dib->bits, dib->stride * dib->height);
    if (smaller)
        dib->bits = smaller;
}

/* The header as a version 5 header of the given colour space, followed by extra bytes. */
static BitmapV5Header* GrowHeader(Dib* dib, uint32_t csType, size_t extra) {
    BitmapV5Header* v5;
    if (extra > UINT32_MAX - sizeof(BitmapV5Header))
        return NULL;
    v5 = (BitmapV5Header*)calloc(1, sizeof(BitmapV5Header) + extra);
    if (!v5)
        return NULL;
    memcpy(v5, dib->info, sizeof(BitmapInfoHeader));
    v5->bV5Size = (uint32_t)sizeof(BitmapV5Header);
    v5->bV5CSType = csType;
    v5->bV5Intent = QUORREL_LCS_GM_IMAGES;
    free(dib->info);
    dib->info = (BitmapInfoHeader*)v5;
    return v5;
}

int DibSetProfile(Dib* dib, const void* icc, size_t size) {
    BitmapV5Header* v5 = GrowHeader(dib, QUORREL_PROFILE_EMBEDDED, size);
    if (!v5)
        return DecodeNoMemory;
    memcpy((uint8_t*)v5 + sizeof *v5, icc, size);
    v5->bV5ProfileData = (uint32_t)sizeof *v5; /* from the header's start */
    v5->bV5ProfileSize = (uint32_t)size;
    return DecodeOk;
}

int DibSetSrgb(Dib* dib) {
    return GrowHeader(dib, QUORREL_LCS_SRGB, 0) ? DecodeOk : DecodeNoMemory;
}

void DibHandOver(Dib* dib, void** pHBInfo, void** pHBm) {
    *pHBInfo = dib->info;
    *pHBm = dib->bits;
    dib->info = NULL;
    dib->bits = NULL;
}

void DibFree(Dib* dib) {
    free(dib->info);
    free(dib->bits);
    dib->info = NULL;
    dib->bits = NULL;
}

void* MallocArray(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size)
        return NULL;
    return malloc(count * size);
}

int CheckPictureRequest(const char* buf, int32_t len, int32_t flag, void** pHBInfo, void** pHBm) {
    if (!pHBInfo || !pHBm)
        return DecodeUnsupported;
    *pHBInfo = NULL;
    *pHBm = NULL;
    if (!buf || len != 0 || flag != QUORREL_PLUGIN_INPUT_FILE)
        return DecodeUnsupported;
    return DecodeOk;
}
