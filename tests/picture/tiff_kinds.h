#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kinds of TIFF file that libtiff's own test pictures cover (apart from old-style JPEG,
 * which libtiff cannot write), each written by libtiff itself. */
typedef enum TiffKind {
    TiffMinIsBlack8,
    TiffMinIsBlack16,
    TiffMinIsWhite1,
    TiffPalette1,
    TiffPalette4,
    TiffPalette8,
    TiffRgb8,
    TiffRgb16,
    TiffGrayAlpha8,
    TiffLogLuv,
    TiffGrayFloat32,
    TiffGrayUint32,
    TiffFax3,
    TiffFax4,
    TiffLzwSingleStrip,
    TiffDeflate,
    TiffPackBits,
    TiffJpegTiles,
    TiffJpegYCbCrStrips,
    TiffPlanarRgb,
    TiffCmyk
} TiffKind;

/* Writes a picture of width x height pixels of the given kind. Returns 0 on success. */
int WriteTiffKind(const char* path, TiffKind kind, uint32_t width, uint32_t height);

#ifdef __cplusplus
}
#endif
