/* A test plug-in whose picture is a 2048 x 1536 24-bit bitmap, large enough for the plug-in
 * host to place its pixel block in the shared memory file, and which then misbehaves as
 * TAMPERING_MODE says:
 *   TAMPERING_NAMES_ITSELF     writes its process number into the picture file it is given, so
 *                              that a test can reach the host's shared file after the answer;
 *   TAMPERING_LIES_ABOUT_SIZE  overwrites the size word before its pixel block with 1 TiB, so
 *                              that the host reports that size for the block. */
#define _POSIX_C_SOURCE 200809L

#include "bridge/plugin_api.h"
#include "plugin_info.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define TAMPERING_NAMES_ITSELF 1
#define TAMPERING_LIES_ABOUT_SIZE 2

enum { Width = 2048, Height = 1536, Stride = Width * 3 };

static const char* const Items[] = {"00IN", "plug-in test", "*.tmp", "tampering"};

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    return AnswerInfoItem(Items, (int32_t)(sizeof Items / sizeof Items[0]), infono, buf, buflen);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    BitmapInfoHeader* header;
    unsigned char* bits;
    size_t i;
    (void)len;
    (void)flag;
    (void)progress;
    (void)data;
    *pHBInfo = NULL;
    *pHBm = NULL;
    header = calloc(1, sizeof *header);
    bits = malloc((size_t)Stride * Height);
    if (!header || !bits) {
        free(header);
        free(bits);
        return 4;
    }
    header->biSize = sizeof *header;
    header->biWidth = Width;
    header->biHeight = Height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    for (i = 0; i < (size_t)Stride * Height; ++i)
        bits[i] = (unsigned char)(i % 251);
    if (TAMPERING_MODE == TAMPERING_NAMES_ITSELF) {
        FILE* f = fopen(buf, "w");
        if (!f || fprintf(f, "%ld\n", (long)getpid()) < 0 || fclose(f) != 0)
            return 1;
    } else if (TAMPERING_MODE == TAMPERING_LIES_ABOUT_SIZE) {
        const size_t lie = ((size_t)1 << 40) | 2;
        memcpy((void*)((uintptr_t)bits - sizeof lie), &lie, sizeof lie);
    }
    *pHBInfo = header;
    *pHBm = bits;
    return 0;
}
