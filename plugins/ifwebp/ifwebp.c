/* ifwebp.spi: still WebP pictures through libwebp. */
#include "dib.h"
#include "plugin_entry.h"

#include <stdio.h>
#include <stdlib.h>
#include <webp/decode.h>

const char* const PluginItems[] = {
    "00IN",
    "WebP import plug-in for Quorrel (libwebp)",
    "*.webp",
    "WebP pictures",
};
const int32_t PluginItemCount = (int32_t)(sizeof PluginItems / sizeof PluginItems[0]);

/* The whole file in one malloc block; a WebP file is at most 4 GiB. */
static int ReadWholeFile(const char* path, uint8_t** bytes, size_t* size) {
    FILE* file = fopen(path, "rb");
    long end;
    int result = DecodeCannotRead;
    *bytes = NULL;
    *size = 0;
    if (!file)
        return DecodeCannotRead;
    if (fseek(file, 0, SEEK_END) == 0 && (end = ftell(file)) >= 0 &&
        fseek(file, 0, SEEK_SET) == 0) {
        if ((unsigned long)end > 0xFFFFFFFFul) {
            result = DecodeBadData;
        } else if (end == 0) {
            result = DecodeBadData;
        } else {
            *bytes = (uint8_t*)malloc((size_t)end);
            if (!*bytes) {
                result = DecodeNoMemory;
            } else if (fread(*bytes, 1, (size_t)end, file) == (size_t)end) {
                *size = (size_t)end;
                result = DecodeOk;
            } else {
                free(*bytes);
                *bytes = NULL;
            }
        }
    }
    fclose(file);
    return result;
}

static int Decode(const uint8_t* bytes, size_t size, Dib* dib) {
    WebPDecoderConfig config;
    int y, result;
    if (!WebPInitDecoderConfig(&config))
        return DecodeUnsupported;
    if (WebPGetFeatures(bytes, size, &config.input) != VP8_STATUS_OK)
        return DecodeBadData;
    if (config.input.has_animation)
        return DecodeUnsupported;
    if (config.input.width <= 0 || config.input.height <= 0)
        return DecodeBadData;
    result = DibCreate(dib, (uint32_t)config.input.width, (uint32_t)config.input.height);
    if (result != DecodeOk)
        return result;
    config.output.colorspace = MODE_RGBA;
    if (WebPDecode(bytes, size, &config) != VP8_STATUS_OK ||
        config.output.width != config.input.width || config.output.height != config.input.height) {
        WebPFreeDecBuffer(&config.output);
        return DecodeBadData;
    }
    for (y = 0; y < config.output.height; ++y)
        DibPutRgbaRow(dib, (uint32_t)y,
                      config.output.u.RGBA.rgba + (size_t)y * (size_t)config.output.u.RGBA.stride,
                      0);
    WebPFreeDecBuffer(&config.output);
    return DecodeOk;
}

int DecodePictureFile(const char* path, Dib* dib) {
    uint8_t* bytes;
    size_t size;
    int result = ReadWholeFile(path, &bytes, &size);
    if (result != DecodeOk)
        return result;
    result = Decode(bytes, size, dib);
    free(bytes);
    return result;
}
