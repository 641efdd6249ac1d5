#include "dib.h"

#include <stdlib.h>
#include <string.h>

/* The header records the size of the pixel block in 32 bits; larger pictures are refused. */
#define DIB_MAX_BYTES 0xFFFFFFFFu

int DibCreate(Dib* dib, uint32_t width, uint32_t height) {
    uint64_t stride, size;
    memset(dib, 0, sizeof *dib);
    if (width == 0 || height == 0)
        return DecodeBadData;
    if (width > INT32_MAX || height > INT32_MAX)
        return DecodeNoMemory;
    stride = ((uint64_t)width * 3u + 3u) & ~(uint64_t)3u;
    size = stride * height;
    if (size > DIB_MAX_BYTES || size > SIZE_MAX)
        return DecodeNoMemory;
    dib->info = (BitmapInfoHeader*)calloc(1, sizeof(BitmapInfoHeader));
    dib->bits = (uint8_t*)malloc((size_t)size);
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

/* c over white with alpha a, rounded to nearest: (c * a + 255 * (255 - a)) / 255. */
static uint8_t OverWhite(uint8_t c, uint8_t a) {
    return (uint8_t)(((unsigned)c * a + 255u * (255u - a) + 127u) / 255u);
}

/* A premultiplied sample over white: c + (255 - a), kept in range for samples above alpha. */
static uint8_t PremultipliedOverWhite(uint8_t c, uint8_t a) {
    const unsigned v = (unsigned)c + (255u - a);
    return (uint8_t)(v > 255u ? 255u : v);
}

void DibPutRgbaRow(Dib* dib, uint32_t y, const uint8_t* rgba, int premultiplied) {
    uint8_t* out;
    uint32_t x;
    if (y >= dib->height)
        return;
    out = dib->bits + (size_t)(dib->height - 1u - y) * dib->stride;
    /* The row's padding bytes are zero. */
    memset(out + (size_t)dib->width * 3u, 0, dib->stride - (size_t)dib->width * 3u);
    for (x = 0; x < dib->width; ++x, rgba += 4, out += 3) {
        const uint8_t a = rgba[3];
        if (premultiplied) {
            out[0] = PremultipliedOverWhite(rgba[2], a);
            out[1] = PremultipliedOverWhite(rgba[1], a);
            out[2] = PremultipliedOverWhite(rgba[0], a);
        } else {
            out[0] = OverWhite(rgba[2], a);
            out[1] = OverWhite(rgba[1], a);
            out[2] = OverWhite(rgba[0], a);
        }
    }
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
