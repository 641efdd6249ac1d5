/* ifwebp.spi: still WebP pictures through libwebp. */
#include "dib.h"
#include "plugin_entry.h"

#include <stdio.h>
#include <stdlib.h>
#include <webp/decode.h>
#include <webp/demux.h>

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
        if ((unsigned long)end > 0xFFFFFFFFul || end == 0) {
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

/* The picture is decoded straight into the bitmap's pixel block in the bitmap's own bottom-up
 * order, libwebp's filtering on a thread beside its decoding: an opaque one as blue, green, red
 * rows; one with alpha as RGBA rows in a block a third larger, composed over white in place,
 * after which the block is cut to the bitmap's size. */
static int Decode(const uint8_t* bytes, size_t size, Dib* dib) {
    WebPDecoderConfig config;
    WebPRGBABuffer* out = &config.output.u.RGBA;
    uint32_t width, height;
    int result, alpha;
    if (!WebPInitDecoderConfig(&config))
        return DecodeUnsupported;
    if (WebPGetFeatures(bytes, size, &config.input) != VP8_STATUS_OK)
        return DecodeBadData;
    if (config.input.has_animation)
        return DecodeUnsupported;
    if (config.input.width <= 0 || config.input.height <= 0)
        return DecodeBadData;
    width = (uint32_t)config.input.width;
    height = (uint32_t)config.input.height;
    alpha = config.input.has_alpha;
    result = alpha ? DibCreateForRgba(dib, width, height) : DibCreate(dib, width, height);
    if (result != DecodeOk)
        return result;
    config.options.use_threads = 1;
    config.options.flip = 1;
    config.output.colorspace = alpha ? MODE_RGBA : MODE_BGR;
    config.output.is_external_memory = 1;
    out->rgba = dib->bits;
    out->stride = (int)(alpha ? (size_t)width * 4u : dib->stride);
    out->size = alpha ? (size_t)width * 4u * height : dib->stride * height;
    if (WebPDecode(bytes, size, &config) != VP8_STATUS_OK)
        return DecodeBadData;
    if (alpha)
        DibComposeBottomUpRgba(dib, 0);
    else
        DibFinishBottomUp(dib);
    return DecodeOk;
}

/* The bitmap's colour space: the file's ICC profile (its ICCP chunk), if it has one. */
static int SetColour(const uint8_t* bytes, size_t size, Dib* dib) {
    WebPData data;
    WebPDemuxer* demux;
    WebPChunkIterator chunk;
    int result = DecodeOk;
    data.bytes = bytes;
    data.size = size;
    demux = WebPDemux(&data);
    if (!demux)
        return DecodeOk;
    if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) &&
        WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        if (chunk.chunk.size > 0)
            result = DibSetProfile(dib, chunk.chunk.bytes, chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return result;
}

int DecodePictureFile(const char* path, Dib* dib) {
    uint8_t* bytes;
    size_t size;
    int result = ReadWholeFile(path, &bytes, &size);
    if (result != DecodeOk)
        return result;
    result = Decode(bytes, size, dib);
    if (result == DecodeOk)
        result = SetColour(bytes, size, dib);
    free(bytes);
    return result;
}
