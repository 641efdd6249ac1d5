/* What each bundled plug-in provides to the shared exports in plugin_entry.c. */
#ifndef QUORREL_PLUGINS_PLUGIN_ENTRY_H
#define QUORREL_PLUGINS_PLUGIN_ENTRY_H

#include "dib.h"

#include <stdint.h>

/* The information items, item 0 first (version, description, patterns, description...). */
extern const char* const PluginItems[];
extern const int32_t PluginItemCount;

/* Decodes the picture file at path into dib. Returns DecodeOk with both blocks of dib filled,
 * or a failure code; whatever dib still holds is freed by the caller either way. */
int DecodePictureFile(const char* path, Dib* dib);

#endif
