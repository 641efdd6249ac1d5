/* A test plug-in that, asked for a picture, starts a child process that waits without end and
 * holds every descriptor the plug-in has (the host's answer pipe among them), writes
 * "<its own process number> <the child's>" into the picture file it is given, and then
 * misbehaves as FORKING_MODE says:
 *   FORKING_CRASH  writes to an unmapped address;
 *   FORKING_HANG   computes without end. */
#define _POSIX_C_SOURCE 200809L

#include "bridge/plugin_api.h"
#include "plugin_info.h"

#include <stdio.h>
#include <unistd.h>

#define FORKING_CRASH 1
#define FORKING_HANG 2

static const char* const Items[] = {"00IN", "plug-in test", "*.pic", "forking"};

/* Kept where the compiler cannot see it unused, so the faults really happen. */
void* volatile ForkingSink;
volatile uintptr_t ForkingStrayAddress = 64;

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    return AnswerInfoItem(Items, (int32_t)(sizeof Items / sizeof Items[0]), infono, buf, buflen);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    FILE* f;
    pid_t child;
    (void)len;
    (void)flag;
    (void)progress;
    (void)data;
    *pHBInfo = NULL;
    *pHBm = NULL;
    child = fork();
    if (child == 0)
        for (;;)
            pause();
    f = fopen(buf, "w");
    if (!f || fprintf(f, "%ld %ld\n", (long)getpid(), (long)child) < 0 || fclose(f) != 0)
        return 1;
    if (FORKING_MODE == FORKING_CRASH)
        *(volatile int*)ForkingStrayAddress = 1;
    for (;;)
        ForkingSink = (void*)&ForkingSink;
}
