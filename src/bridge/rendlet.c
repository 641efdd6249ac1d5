/*
 * Rendlet: calls a plug-in's GetPluginInfo or GetPicture by name for the program, which loads
 * the plug-in itself and passes its module handle. The arguments that the program never varies
 * are filled in here; the plug-in's result comes back unchanged. No state.
 */
#include "bridge/plugin_api.h"

#include <dlfcn.h>
#include <string.h>

/* The export of that name, or null. A null handle finds nothing: dlsym(NULL, ...) would
 * search the caller's own exports and find this library's functions of the same names. */
static void* FindPluginExport(void* module, const char* name) {
    if (!module)
        return NULL;
    return dlsym(module, name);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(void* module, const char* buf,
                                                             int32_t len, void** pHBInfo,
                                                             void** pHBm) {
    void* address = FindPluginExport(module, "GetPicture");
    PluginGetPictureProc proc;
    if (!address)
        return RENDLET_EXPORT_MISSING;
    /* ISO C has no conversion from an object pointer to a function pointer; copy the bits. */
    memcpy((void*)&proc, (const void*)&address, sizeof proc);
    return proc(buf, len, QUORREL_PLUGIN_INPUT_FILE, pHBInfo, pHBm, NULL, 0);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(void* module, int32_t infono,
                                                                char* buf, int32_t buflen) {
    void* address = FindPluginExport(module, "GetPluginInfo");
    PluginGetPluginInfoProc proc;
    if (!address)
        return RENDLET_EXPORT_MISSING;
    memcpy((void*)&proc, (const void*)&address, sizeof proc);
    return proc(infono, buf, buflen);
}
