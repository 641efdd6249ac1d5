/* A test plug-in that hands back whatever bitmap its picture file describes, so that a test
 * can give the program any header, any block sizes and any result. The file is text:
 *
 *   <result> <info block bytes> <bits block bytes>
 *   <biSize> <biWidth> <biHeight> <biBitCount> <biCompression> <biClrUsed>
 *   after-header <hex bytes written behind the 40-byte header: masks, colour table>
 *   bits <hex bytes, repeated over the whole bits block>
 *
 * A block size of 0 hands back no block. The header is cut to the info block when that is
 * shorter than 40 bytes. Its one pattern is DESCRIBED_PATTERN. */
#include "bridge/plugin_api.h"
#include "plugin_info.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* const Items[] = {"00IN", "plug-in test", DESCRIBED_PATTERN, "described bitmaps"};

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    return AnswerInfoItem(Items, (int32_t)(sizeof Items / sizeof Items[0]), infono, buf, buflen);
}

/* Reads "<word> <hex bytes...>" up to the end of the line into out (at most max bytes). */
static size_t ReadHexLine(FILE* f, const char* word, unsigned char* out, size_t max) {
    char line[8192];
    char* p;
    size_t n = 0;
    if (!fgets(line, sizeof line, f) || strncmp(line, word, strlen(word)) != 0)
        return 0;
    p = line + strlen(word);
    for (;;) {
        char* end;
        const unsigned long v = strtoul(p, &end, 16);
        if (end == p || n == max)
            break;
        out[n++] = (unsigned char)v;
        p = end;
    }
    return n;
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    long result, infoSize, bitsSize, size, width, height, bitCount, compression, clrUsed;
    unsigned char after[4096], pattern[4096];
    size_t afterLength, patternLength;
    BitmapInfoHeader header;
    FILE* f;
    (void)len;
    (void)flag;
    (void)progress;
    (void)data;
    *pHBInfo = NULL;
    *pHBm = NULL;
    f = fopen(buf, "r");
    if (!f)
        return 1;
    if (fscanf(f, "%ld %ld %ld %ld %ld %ld %ld %ld %ld\n", &result, &infoSize, &bitsSize, &size,
               &width, &height, &bitCount, &compression, &clrUsed) != 9) {
        fclose(f);
        return 2;
    }
    afterLength = ReadHexLine(f, "after-header", after, sizeof after);
    patternLength = ReadHexLine(f, "bits", pattern, sizeof pattern);
    fclose(f);

    memset(&header, 0, sizeof header);
    header.biSize = (uint32_t)size;
    header.biWidth = (int32_t)width;
    header.biHeight = (int32_t)height;
    header.biPlanes = 1;
    header.biBitCount = (uint16_t)bitCount;
    header.biCompression = (uint32_t)compression;
    header.biClrUsed = (uint32_t)clrUsed;
    if (infoSize > 0) {
        unsigned char* info = calloc(1, (size_t)infoSize);
        size_t headerPart = (size_t)infoSize < sizeof header ? (size_t)infoSize : sizeof header;
        memcpy(info, &header, headerPart);
        if ((size_t)infoSize > sizeof header) {
            size_t room = (size_t)infoSize - sizeof header;
            memcpy(info + sizeof header, after, afterLength < room ? afterLength : room);
        }
        *pHBInfo = info;
    }
    if (bitsSize > 0) {
        unsigned char* bits = malloc((size_t)bitsSize);
        long i;
        for (i = 0; i < bitsSize; ++i)
            bits[i] = patternLength ? pattern[(size_t)i % patternLength] : 0;
        *pHBm = bits;
    }
    return (int32_t)result;
}
