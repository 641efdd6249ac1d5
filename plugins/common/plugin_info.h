/* Answering information items from a fixed table of texts. */
#ifndef QUORREL_PLUGINS_PLUGIN_INFO_H
#define QUORREL_PLUGINS_PLUGIN_INFO_H

#include <stdint.h>

/* Writes items[infono] into buf, cut to buflen - 1 bytes and NUL-terminated, and returns the
 * number of bytes written before the NUL. 0 for an item the table lacks, a null buffer or a
 * buffer without room. */
int32_t AnswerInfoItem(const char* const* items, int32_t itemCount, int32_t infono, char* buf,
                       int32_t buflen);

#endif
