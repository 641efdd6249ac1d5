#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes a JPEG of width x height pixels whose samples are coded as YCCK, as Adobe's programs
 * write CMYK: from `inks` (top-down rows of C, M, Y, K bytes, 255 for full ink), stored
 * inverted under an Adobe segment, with the ICC profile of icc (size bytes) in APP2 segments.
 * Returns 0 on success. */
int WriteYcckJpeg(const char* path, const uint8_t* inks, uint32_t width, uint32_t height,
                  const uint8_t* icc, size_t size);

#ifdef __cplusplus
}
#endif
