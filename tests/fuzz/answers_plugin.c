/* A plug-in whose information items are whatever the fuzzer last set with FuzzSetAnswers:
 * the answers for items 0, 2, 4, ... one per line ("\n"). An empty line answers 0 (no such
 * item); a line starting with "!" is written without its "!" and without a NUL; any other line
 * is written with a NUL when it fits. Past the last line every item answers 0. */
#include "bridge/plugin_api.h"

#include <stddef.h>
#include <string.h>

static const char* Answers;
static size_t AnswersSize;

QUORREL_PLUGIN_EXPORT void FuzzSetAnswers(const char* data, size_t size) {
    Answers = data;
    AnswersSize = size;
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    const char* line = Answers;
    const char* end = Answers + AnswersSize;
    const char* next;
    size_t length;
    int32_t n;
    int terminate = 1;
    if (!buf || buflen <= 0 || infono < 0 || infono % 2 != 0 || !Answers)
        return 0;
    for (n = 0; n < infono / 2; ++n) {
        next = memchr(line, '\n', (size_t)(end - line));
        if (!next)
            return 0;
        line = next + 1;
    }
    next = memchr(line, '\n', (size_t)(end - line));
    length = (size_t)((next ? next : end) - line);
    if (length == 0)
        return 0;
    if (line[0] == '!') {
        terminate = 0;
        ++line;
        --length;
    }
    if (length > (size_t)buflen)
        length = (size_t)buflen;
    memcpy(buf, line, length);
    if (terminate && length < (size_t)buflen)
        buf[length] = '\0';
    return (int32_t)length;
}
