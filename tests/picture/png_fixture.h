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

/* Writes a PNG of width x height pixels (both at least 2) whose only colour chunks are gAMA with
 * the given gamma (none for 0) and cHRM with the given chromaticities (white x, y, then red,
 * green and blue; none for NULL): 16-bit grey (PNG_COLOR_TYPE_GRAY, bitDepth 16), 8-bit or
 * 16-bit RGB, or a 4-bit palette of 16 colours, each a ramp over the picture;
 * Adam7-interlaced when asked. Returns 0 on success. */
int WriteGammaPng(const char* path, int colorType, int bitDepth, double gamma,
                  const double* chromaticities, uint32_t width, uint32_t height, int interlaced);

#ifdef __cplusplus
}
#endif
