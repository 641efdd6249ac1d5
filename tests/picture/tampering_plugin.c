/* A test plug-in whose picture is a 2048 x 1536 24-bit bitmap, large enough for the program to
 * use its pixel block where it lies in the plug-in host's shared memory file, and which writes
 * its process number into the picture file it is given, so that a test can reach the host's
 * shared file after the answer. Built with TAMPERING_SCRIBBLES, it also starts a child of the
 * host that, from the call on until it is ended with the host's group, overwrites everything
 * in the shared file past its first page (where the header block lies) with 0xff, again and
 * again. */
#define _POSIX_C_SOURCE 200809L

#include "bridge/plugin_api.h"
#include "plugin_info.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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
    {
        FILE* f = fopen(buf, "w");
        if (!f || fprintf(f, "%ld\n", (long)getpid()) < 0 || fclose(f) != 0)
            return 1;
    }
#ifdef TAMPERING_SCRIBBLES
    if (fork() == 0) {
        enum { SharedFile = 5, HeaderPage = 4096 };
        static unsigned char ones[1 << 16];
        memset(ones, 0xff, sizeof ones);
        for (;;) {
            struct stat file;
            off_t at;
            if (fstat(SharedFile, &file) != 0)
                _exit(1);
            for (at = HeaderPage; at < file.st_size; at += (off_t)sizeof ones) {
                const off_t left = file.st_size - at;
                if (pwrite(SharedFile, ones, left < (off_t)sizeof ones ? (size_t)left : sizeof ones,
                           at) < 0)
                    _exit(1);
            }
        }
    }
#endif
    *pHBInfo = header;
    *pHBm = bits;
    return 0;
}
