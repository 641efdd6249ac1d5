/*
 * Looks up a text by number and copies as much as fits into the caller's buffer.
 */
#include "plugin_info.h"

#include <string.h>

int32_t AnswerInfoItem(const char* const* items, int32_t itemCount, int32_t infono, char* buf,
                       int32_t buflen) {
    size_t length;
    /* Rejecting buflen 0 here keeps (size_t)buflen - 1 below from wrapping to a huge length. */
    if (infono < 0 || infono >= itemCount || !buf || buflen <= 0)
        return 0;
    length = strlen(items[infono]);
    if (length > (size_t)buflen - 1)
        length = (size_t)buflen - 1;
    memcpy(buf, items[infono], length);
    buf[length] = '\0';
    return (int32_t)length;
}
