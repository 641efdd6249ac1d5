#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes an 8-bit RGB TIFF of width x height pixels from top-down rows of 4 bytes a pixel
 * (the fourth is left out), stored in the given orientation (1 to 4: top-down or bottom-up,
 * mirrored or not), in square tiles of tileSize pixels (a multiple of 16) unless it is 0, else
 * one row a strip.
 * Returns 0 on success. */
int WriteRgbTiff(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                 uint16_t orientation, uint32_t tileSize);

/* Writes the rows as they are given, stored row 0 first, with the orientation tag that says
 * how they lie in the picture (1 to 8). Returns 0 on success. */
int WriteStoredRgbTiff(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height,
                       uint16_t orientation, uint32_t tileSize);

#ifdef __cplusplus
}
#endif
