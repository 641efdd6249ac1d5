/* A test plug-in whose answers are fixed when it is built (scripted_answers.h, written by
 * CMake for each variant): the version text of item 0, the patterns of items 2, 4, 6, ...,
 * optionally a misbehaviour of its answers (SCRIPTED_MODE) and a fault (SCRIPTED_FAULT) in one
 * of its two calls (SCRIPTED_FAULT_IN). GetPicture otherwise always fails. */
#define _GNU_SOURCE /* dladdr */
#include "bridge/plugin_api.h"
#include "scripted_answers.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define SCRIPTED_NONE 0
#define SCRIPTED_SEGFAULT 1 /* writes to an unmapped address */
#define SCRIPTED_EXIT 2     /* ends the process with exit(3) */
#define SCRIPTED_LOOP 3     /* never returns */
#define SCRIPTED_ALLOC 4    /* allocates and touches memory without end */
#define SCRIPTED_IN_NONE 0
#define SCRIPTED_IN_INFO 1
#define SCRIPTED_IN_PICTURE 2

/* Kept where the compiler cannot see it unused, so the faults really happen. */
void* volatile ScriptedSink;
/* An address in the never-mapped first page, as a stray pointer would give. */
volatile uintptr_t StrayAddress = 64;

static void Fault(void) {
    switch (SCRIPTED_FAULT) {
    case SCRIPTED_SEGFAULT:
        *(volatile int*)StrayAddress = 1;
        break;
    case SCRIPTED_EXIT:
        exit(3);
    case SCRIPTED_LOOP:
        for (;;)
            ScriptedSink = (void*)&ScriptedSink;
    case SCRIPTED_ALLOC:
        for (;;) {
            /* Each block holds the previous one, as a decoder's growing buffers would; when
             * malloc gives up the write goes through null. */
            void** block = (void**)malloc((size_t)1 << 20);
            memset((void*)block, 1, (size_t)1 << 20);
            *block = ScriptedSink;
            ScriptedSink = (void*)block;
        }
    default:
        break;
    }
}

#define SCRIPTED_NORMAL 0
#define SCRIPTED_NO_NUL 1    /* item 2 fills the whole buffer, no NUL */
#define SCRIPTED_ENDLESS 2   /* every even item answers "*.x" */
#define SCRIPTED_MANY_ROWS 3 /* items 2 to 1042 answer 63 patterns each */
#define SCRIPTED_NO_INFO 4   /* no GetPluginInfo export */
#define SCRIPTED_MEETING 5   /* item 2 waits for the other plug-ins of its folder, see Meet */

#if SCRIPTED_MODE == SCRIPTED_MEETING
/* The number of files in folder whose names end with suffix. */
static int CountFiles(const char* folder, const char* suffix) {
    int count = 0;
    struct dirent* entry;
    DIR* dir = opendir(folder);
    if (!dir)
        return 0;
    while ((entry = readdir(dir)) != NULL) {
        const size_t length = strlen(entry->d_name);
        if (length >= strlen(suffix) &&
            strcmp(entry->d_name + length - strlen(suffix), suffix) == 0)
            ++count;
    }
    closedir(dir);
    return count;
}

/* Leaves "<own file>.asked" beside this plug-in's file, then waits (four seconds at most)
 * until every plug-in of its folder has left one: "*.met" when they all have, so when the
 * plug-ins are asked at the same time, "*.alone" when they have not (asked one after another,
 * the first waits in vain). */
static const char* Meet(void) {
    Dl_info self;
    char folder[4096], marker[4200];
    char* slash;
    FILE* f;
    int waited;
    if (!dladdr(SCRIPTED_VERSION, &self) || !self.dli_fname ||
        strlen(self.dli_fname) >= sizeof folder)
        return "*.alone";
    strcpy(folder, self.dli_fname);
    snprintf(marker, sizeof marker, "%s.asked", folder);
    slash = strrchr(folder, '/');
    if (!slash)
        return "*.alone";
    *slash = '\0';
    f = fopen(marker, "w");
    if (f)
        fclose(f);
    for (waited = 0; waited < 400; ++waited) {
        const struct timespec step = {0, 10 * 1000 * 1000};
        if (CountFiles(folder, ".asked") >= CountFiles(folder, ".spi"))
            return "*.met";
        nanosleep(&step, NULL);
    }
    return "*.alone";
}
#endif

#if SCRIPTED_MODE != SCRIPTED_NO_INFO
static int32_t Write(char* buf, int32_t buflen, const char* text) {
    size_t length;
    if (!text) /* past the end of the pattern list: no such item */
        return 0;
    length = strlen(text);
    if (length > (size_t)buflen - 1)
        length = (size_t)buflen - 1;
    memcpy(buf, text, length);
    buf[length] = '\0';
    return (int32_t)length;
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    const int32_t count = (int32_t)(sizeof ScriptedPatterns / sizeof ScriptedPatterns[0]) - 1;
    if (SCRIPTED_FAULT_IN == SCRIPTED_IN_INFO)
        Fault();
    if (!buf || buflen <= 0 || infono < 0)
        return 0;
    if (infono == 0)
        return Write(buf, buflen, SCRIPTED_VERSION);
    if (infono % 2 == 1)
        return infono / 2 < count ? Write(buf, buflen, "scripted test pictures") : 0;
    if (SCRIPTED_MODE == SCRIPTED_NO_NUL && infono == 2) {
        memset(buf, 'x', (size_t)buflen);
        return buflen;
    }
    if (SCRIPTED_MODE == SCRIPTED_ENDLESS)
        return Write(buf, buflen, "*.x");
#if SCRIPTED_MODE == SCRIPTED_MEETING
    if (infono == 2)
        return Write(buf, buflen, Meet());
#endif
    if (SCRIPTED_MODE == SCRIPTED_MANY_ROWS) {
        char text[256] = "*.a";
        int n;
        if (infono > 1042)
            return 0;
        for (n = 1; n < 63; ++n)
            strcat(text, ";*.a");
        return Write(buf, buflen, text);
    }
    return infono / 2 - 1 < count ? Write(buf, buflen, ScriptedPatterns[infono / 2 - 1]) : 0;
}
#endif

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    (void)buf;
    (void)len;
    (void)flag;
    (void)progress;
    (void)data;
    if (SCRIPTED_FAULT_IN == SCRIPTED_IN_PICTURE)
        Fault();
    if (pHBInfo)
        *pHBInfo = NULL;
    if (pHBm)
        *pHBm = NULL;
    return 2;
}
