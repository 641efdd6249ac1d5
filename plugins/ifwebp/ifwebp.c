/* ifwebp.spi: still WebP pictures through libwebp. */
#include "dib.h"
#include "plugin_entry.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>
#include <webp/demux.h>

const char* const PluginItems[] = {
    "00IN",
    "WebP import plug-in for Quorrel (libwebp)",
    "*.webp",
    "WebP pictures",
};
const int32_t PluginItemCount = (int32_t)(sizeof PluginItems / sizeof PluginItems[0]);

/* The file is read from its start in pieces: first as much as libwebp needs to see the
 * picture's size and features (every chunk before the image data, the ICC profile among them),
 * then the rest a piece at a time into libwebp's incremental decoder, which keeps only what it
 * still needs. So the compressed picture is never held whole beside its bitmap. */
#define HEAD_BYTES (64u * 1024u)
#define PIECE_BYTES (256u * 1024u)

typedef struct Source {
    FILE* file;
    uint64_t size; /* the whole file's */
    uint8_t* head; /* malloc block: the file's first headSize bytes */
    size_t headSize;
} Source;

/* Opens the file and learns its size; a WebP file is at most 4 GiB. */
static int OpenSource(const char* path, Source* source) {
    long end;
    memset(source, 0, sizeof *source);
    source->file = fopen(path, "rb");
    if (!source->file)
        return DecodeCannotRead;
    if (fseek(source->file, 0, SEEK_END) != 0)
        return DecodeCannotRead;
    end = ftell(source->file);
    if (end < 0 || fseek(source->file, 0, SEEK_SET) != 0)
        return DecodeCannotRead;
    if ((unsigned long)end > 0xFFFFFFFFul || end == 0)
        return DecodeBadData;
    source->size = (uint64_t)end;
    return DecodeOk;
}

static void CloseSource(Source* source) {
    if (source->file)
        fclose(source->file);
    free(source->head);
    memset(source, 0, sizeof *source);
}

/* Makes the head at least want bytes long (at most the whole file), reading what it lacks. */
static int GrowHead(Source* source, size_t want) {
    uint8_t* grown;
    if (want > source->size)
        want = (size_t)source->size;
    if (want <= source->headSize)
        return DecodeOk;
    grown = (uint8_t*)realloc(source->head, want);
    if (!grown)
        return DecodeNoMemory;
    source->head = grown;
    if (fread(grown + source->headSize, 1, want - source->headSize, source->file) !=
        want - source->headSize)
        return DecodeCannotRead;
    source->headSize = want;
    return DecodeOk;
}

/* Reads a head that holds the picture's features: doubles it while libwebp wants more. */
static int ReadFeatures(Source* source, WebPBitstreamFeatures* features) {
    size_t want = HEAD_BYTES;
    for (;;) {
        VP8StatusCode status;
        int result = GrowHead(source, want);
        if (result != DecodeOk)
            return result;
        status = WebPGetFeatures(source->head, source->headSize, features);
        if (status == VP8_STATUS_OK)
            return DecodeOk;
        if (status != VP8_STATUS_NOT_ENOUGH_DATA || source->headSize == source->size)
            return DecodeBadData;
        want = source->headSize * 2u;
    }
}

/* Feeds the head and then the rest of the file to an incremental decoder until the picture is
 * whole. A file that ends before the picture does is damaged. */
static int DecodeIncrementally(Source* source, WebPDecoderConfig* config) {
    WebPIDecoder* decoder = WebPIDecode(NULL, 0, config);
    uint8_t* piece = NULL;
    VP8StatusCode status;
    uint64_t left = source->size - source->headSize;
    int result = DecodeOk;
    if (!decoder)
        return DecodeNoMemory;
    status = WebPIAppend(decoder, source->head, source->headSize);
    if (status == VP8_STATUS_SUSPENDED && left > 0) {
        piece = (uint8_t*)malloc(PIECE_BYTES);
        if (!piece)
            result = DecodeNoMemory;
    }
    while (result == DecodeOk && status == VP8_STATUS_SUSPENDED && left > 0) {
        size_t count = left < PIECE_BYTES ? (size_t)left : PIECE_BYTES;
        if (fread(piece, 1, count, source->file) != count)
            result = DecodeCannotRead;
        else
            status = WebPIAppend(decoder, piece, count);
        left -= count;
    }
    if (result == DecodeOk && status != VP8_STATUS_OK)
        result = DecodeBadData;
    free(piece);
    WebPIDelete(decoder);
    return result;
}

/* The picture is decoded straight into the bitmap's pixel block in the bitmap's own bottom-up
 * order, libwebp's filtering on a thread beside its decoding: an opaque one as blue, green, red
 * rows; one with alpha as RGBA rows in a block a third larger, composed over white in place,
 * after which the block is cut to the bitmap's size. */
static int Decode(Source* source, Dib* dib) {
    WebPDecoderConfig config;
    WebPRGBABuffer* out = &config.output.u.RGBA;
    uint32_t width, height;
    int result, alpha;
    if (!WebPInitDecoderConfig(&config))
        return DecodeUnsupported;
    result = ReadFeatures(source, &config.input);
    if (result != DecodeOk)
        return result;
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
    result = DecodeIncrementally(source, &config);
    if (result != DecodeOk)
        return result;
    if (alpha)
        DibComposeBottomUpRgba(dib, 0);
    else
        DibFinishBottomUp(dib);
    return DecodeOk;
}

/* The bitmap's colour space: the file's ICC profile (its ICCP chunk), if it has one. The chunk
 * comes before the image data, so the head that held the features holds it whole. */
static int SetColour(const Source* source, Dib* dib) {
    WebPData data;
    WebPDemuxer* demux;
    WebPChunkIterator chunk;
    int result = DecodeOk;
    data.bytes = source->head;
    data.size = source->headSize;
    demux = WebPDemuxPartial(&data, NULL);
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
    Source source;
    int result = OpenSource(path, &source);
    if (result == DecodeOk)
        result = Decode(&source, dib);
    if (result == DecodeOk)
        result = SetColour(&source, dib);
    CloseSource(&source);
    return result;
}
