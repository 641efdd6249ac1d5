/* A PNG file's gAMA and cHRM chunks as an ICC profile. */
#include "common/png_colour_profile.h"

#include <stdlib.h>

/* sRGB's tone curve as an ICC parametric curve of type 4: (a x + b)^g above d, c x below. */
static cmsToneCurve* SrgbCurve(void) {
    static const cmsFloat64Number Srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(NULL, 4, Srgb);
}

/* Each comparison is false for NaN, so a NaN coordinate is refused as well. y must be above 0
   because turning x and y into XYZ divides by it. */
static int Chromaticity(double x, double y) {
    return x >= 0.0 && x <= 1.0 && y > 0.0 && y <= 1.0;
}

cmsHPROFILE PngColourProfile(double gamma, const PngChromaticities* chromaticities, int grey) {
    /* Y stays 1.0 throughout; a cHRM chunk replaces only the x and y values below. */
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve;
    cmsToneCurve* curves[3];
    cmsHPROFILE profile;
    if (gamma == 0.0 && !chromaticities)
        return NULL;
    /* A negated range, so that NaN, for which both comparisons are false, is refused too. A gamma
       of 0.45455 passes and gives a decoding exponent of about 2.2. */
    if (gamma != 0.0 && !(gamma >= 0.01 && gamma <= 100.0))
        return NULL;
    if (chromaticities) {
        const PngChromaticities* c = chromaticities;
        if (!Chromaticity(c->whiteX, c->whiteY) || !Chromaticity(c->redX, c->redY) ||
            !Chromaticity(c->greenX, c->greenY) || !Chromaticity(c->blueX, c->blueY))
            return NULL;
        white.x = c->whiteX;
        white.y = c->whiteY;
        primaries.Red.x = c->redX;
        primaries.Red.y = c->redY;
        primaries.Green.x = c->greenX;
        primaries.Green.y = c->greenY;
        primaries.Blue.x = c->blueX;
        primaries.Blue.y = c->blueY;
    }
    /* gAMA is the exponent of the encoding; the profile's curve decodes. */
    curve = gamma != 0.0 ? cmsBuildGamma(NULL, 1.0 / gamma) : SrgbCurve();
    if (!curve)
        return NULL;
    if (grey) {
        profile = cmsCreateGrayProfile(&white, curve);
    } else {
        /* The three channels share one curve object, so it is freed once below. */
        curves[0] = curves[1] = curves[2] = curve;
        profile = cmsCreateRGBProfile(&white, &primaries, curves);
    }
    /* The profile holds its own copy of the curve, so the curve is freed whether or not a profile
       was made. */
    cmsFreeToneCurve(curve);
    return profile;
}

void* PngColourProfileIcc(double gamma, const PngChromaticities* chromaticities, int grey,
                          size_t* size) {
    cmsUInt32Number bytes = 0;
    void* icc = NULL;
    cmsHPROFILE profile = PngColourProfile(gamma, chromaticities, grey);
    *size = 0;
    if (!profile)
        return NULL;
    /* The first call, without a buffer, only reports the size needed; the second fills the block. */
    if (cmsSaveProfileToMem(profile, NULL, &bytes) && bytes > 0) {
        icc = malloc(bytes);
        if (icc && cmsSaveProfileToMem(profile, icc, &bytes)) {
            *size = bytes;
        } else {
            free(icc);
            icc = NULL;
        }
    }
    cmsCloseProfile(profile);
    return icc;
}
