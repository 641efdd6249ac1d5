#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes an 8-bit RGBA PNG of width x height pixels from top-down rows of 4 bytes a pixel,
 * Adam7-interlaced when asked. Returns 0 on success. */
int WriteRgbaPng(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                 int interlaced);

/* Writes a PNG whose header claims width x height pixels but whose picture data ends after
 * its first row. Returns 0 on success. */
int WriteClaimingPng(const char* path, uint32_t width, uint32_t height);

#ifdef __cplusplus
}
#endif
