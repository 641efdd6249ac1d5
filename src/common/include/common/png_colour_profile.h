/* The colour space that a PNG file gives with its gAMA and cHRM chunks instead of a whole ICC
 * profile, built as a profile with Little CMS. C, so that the PNG plug-in and the program build
 * it the one same way. */
#ifndef QUORREL_COMMON_PNG_COLOUR_PROFILE_H
#define QUORREL_COMMON_PNG_COLOUR_PROFILE_H

#include <lcms2.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A cHRM chunk's chromaticities (x, y of the white point and of the three primaries). */
typedef struct PngChromaticities {
    double whiteX, whiteY;
    double redX, redY;
    double greenX, greenY;
    double blueX, blueY;
} PngChromaticities;

/* The profile of a picture whose samples are coded with gamma (a gAMA chunk's value: the
 * exponent of the encoding, 0.45455 for 1/2.2; 0 for a file without gAMA) and whose primaries
 * and white point are chromaticities (a cHRM chunk's; NULL for a file without cHRM). Without
 * cHRM the primaries and white are sRGB's; without gAMA the tone curve is sRGB's, as
 * colour-managed PNG decoders take a file that has cHRM alone. A grey profile (the white point
 * and the curve) when grey is set. NULL when the file has neither chunk, or when the values make
 * no profile (a gamma outside 0.01 to 100, a chromaticity's y of 0 or less, primaries that span
 * no colour space). The caller closes the profile with cmsCloseProfile. */
cmsHPROFILE PngColourProfile(double gamma, const PngChromaticities* chromaticities, int grey);

/* The same profile as ICC bytes: a malloc block of *size bytes that the caller frees; NULL when
 * there is no profile or no memory. */
void* PngColourProfileIcc(double gamma, const PngChromaticities* chromaticities, int grey,
                          size_t* size);

#ifdef __cplusplus
}
#endif

#endif
