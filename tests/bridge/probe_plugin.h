/* What the probe plug-in remembers of the last call to each of its functions. */
#ifndef QUORREL_TESTS_PROBE_PLUGIN_H
#define QUORREL_TESTS_PROBE_PLUGIN_H

#include "bridge/plugin_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ProbeRecord {
    int32_t infoCalls;
    int32_t infono;
    char* infoBuf;
    int32_t infoBuflen;

    int32_t pictureCalls;
    const char* buf;
    int32_t len;
    int32_t flag;
    void** pHBInfo;
    void** pHBm;
    PluginProgressProc progress;
    intptr_t data;
} ProbeRecord;

/* Exported by the probe besides the plug-in functions: the record, and the result that both
 * plug-in functions answer from now on (the record is cleared too). */
typedef ProbeRecord*(QUORREL_PLUGIN_CALL* ProbeRecordProc)(void);
typedef void(QUORREL_PLUGIN_CALL* ProbeResetProc)(int32_t result);

#ifdef __cplusplus
}
#endif

#endif
