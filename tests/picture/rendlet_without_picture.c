/* A library named Rendlet.so that lacks the GetPicture export. */
#include "bridge/plugin_api.h"

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(void* module, int32_t infono,
                                                                char* buf, int32_t buflen) {
    (void)module;
    (void)infono;
    (void)buf;
    (void)buflen;
    return 7;
}
