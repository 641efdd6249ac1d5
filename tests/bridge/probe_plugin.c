/* A plug-in that remembers how it was called and answers a result chosen by the test. Built
 * twice: complete, and with GetPluginInfo only (PROBE_INFO_ONLY). */
#include "probe_plugin.h"

#include <string.h>

/* Shared by all the exported functions. ProbeLastCalls hands out its address, so a caller holding
   that pointer sees later calls without asking again. */
static ProbeRecord record;
static int32_t answer;

QUORREL_PLUGIN_EXPORT ProbeRecord* QUORREL_PLUGIN_CALL ProbeLastCalls(void) {
    return &record;
}

/* Call this before each check: the counters add up until they are cleared, while the arguments are
   overwritten by the latest call. */
QUORREL_PLUGIN_EXPORT void QUORREL_PLUGIN_CALL ProbeReset(int32_t result) {
    memset(&record, 0, sizeof record);
    answer = result;
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    ++record.infoCalls;
    record.infono = infono;
    /* Only the pointer is kept and the buffer is not filled, so compare it but do not read through
       it later. */
    record.infoBuf = buf;
    record.infoBuflen = buflen;
    return answer;
}

#ifndef PROBE_INFO_ONLY
/* Stores the output pointers and the progress callback without writing to them or calling it, so
   the caller's handles stay as they were. */
QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    ++record.pictureCalls;
    record.buf = buf;
    record.len = len;
    record.flag = flag;
    record.pHBInfo = pHBInfo;
    record.pHBm = pHBm;
    record.progress = progress;
    record.data = data;
    return answer;
}
#endif
