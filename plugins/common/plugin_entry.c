/* The two exports of every bundled plug-in, built into each module: the information items
 * from the plug-in's table, and the picture through its decoder. */
#include "plugin_entry.h"
#include "bridge/plugin_api.h"
#include "dib.h"
#include "plugin_info.h"

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    return AnswerInfoItem(PluginItems, PluginItemCount, infono, buf, buflen);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char* buf, int32_t len,
                                                             int32_t flag, void** pHBInfo,
                                                             void** pHBm,
                                                             PluginProgressProc progress,
                                                             intptr_t data) {
    Dib dib = {0};
    int result = CheckPictureRequest(buf, len, flag, pHBInfo, pHBm);
    (void)progress;
    (void)data;
    if (result != DecodeOk)
        return result;
    result = DecodePictureFile(buf, &dib);
    if (result == DecodeOk)
        DibHandOver(&dib, pHBInfo, pHBm);
    DibFree(&dib);
    return result;
}
