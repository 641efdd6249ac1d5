/*
 * Decides whether an embedded ICC profile can be used for a picture, and records the reason when
 * it cannot. FromIcc checks the bytes themselves, ColourOfSamples compares the profile with the
 * picture's component count, and FitToPixels compares it with the decoded pixels. A rejected
 * profile is replaced by a default one, with the reason in the ignored text.
 */
#include "platform/pictures/colour_profile.h"

#include "platform/pictures/lcms_handles.h"

#include <QImage>

#include <memory>

namespace quorrel {
namespace {

void Say(QString* problem, const char* text) {
    if (problem)
        *problem = QString::fromUtf8(text);
}

} // namespace

ColourProfile ColourProfile::FromIcc(QByteArrayView icc, QString* problem) {
    if (problem)
        problem->clear();
    if (icc.size() < 132) { // the ICC header (128 bytes) and the tag count
        Say(problem, "too short for an ICC profile");
        return {};
    }
    const LcmsProfile profile(
        cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!profile) {
        Say(problem, "not an ICC profile Little CMS can read");
        return {};
    }
    ColourProfile result;
    cmsUInt32Number input = 0;
    // The sample format has to agree with the profile's colour space, or the trial transform below
    // could not be made.
    switch (cmsGetColorSpace(profile.get())) {
    case cmsSigGrayData:
        result.m_model = ColourModel::Grey;
        input = TYPE_GRAY_8;
        break;
    case cmsSigRgbData:
        result.m_model = ColourModel::Rgb;
        input = TYPE_RGB_8;
        break;
    case cmsSigCmykData:
        result.m_model = ColourModel::Cmyk;
        input = TYPE_CMYK_8;
        break;
    default:
        Say(problem, "a colour space other than grey, RGB or CMYK");
        return {};
    }
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile.get());
    if (kind != cmsSigInputClass && kind != cmsSigDisplayClass && kind != cmsSigOutputClass &&
        kind != cmsSigColorSpaceClass) {
        Say(problem, "not a profile of a picture's colour space (a link or an abstract one)");
        return {};
    }
    // The profile must take the picture's numbers somewhere: into sRGB, as the preview does.
    const LcmsProfile srgb(cmsCreate_sRGBProfile());
    // Made as a trial and released on return; no pixel goes through it.
    const LcmsTransform transform(
        cmsCreateTransform(profile.get(), input, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    if (!transform) {
        Say(problem, "Little CMS cannot convert from it");
        return {};
    }
    // The view's bytes belong to the caller, so the profile keeps its own copy, taken once every
    // check has passed.
    result.m_icc = icc.toByteArray();
    return result;
}

bool SameColourSpace(const ColourProfile& a, const ColourProfile& b) {
    const QByteArray &x = a.icc(), &y = b.icc();
    // Bytes 24 to 35 of the header hold the creation date, so two profiles that differ just there
    // count as the same. Unequal sizes, or data too short to hold the date, fall back to a plain
    // comparison.
    constexpr qsizetype DateStart = 24, DateEnd = 36;
    if (x.size() != y.size() || x.size() < DateEnd)
        return x == y;
    return x.first(DateStart) == y.first(DateStart) && x.sliced(DateEnd) == y.sliced(DateEnd);
}

PictureColour ColourOfSamples(QByteArrayView icc, int components) {
    PictureColour colour;
    ColourProfile profile = ColourProfile::FromIcc(icc, &colour.ignored);
    // A null profile takes the else branch, which keeps the reason FromIcc has already stored. A
    // CMYK profile on a picture of 3 components is dropped with a reason naming 4 and 3.
    if (!profile.isNull() && profile.components() != components)
        colour.ignored = QStringLiteral("a profile of %1 components for a picture of %2")
                             .arg(profile.components())
                             .arg(components);
    else
        colour.profile = std::move(profile);
    return colour;
}

PictureColour FitToPixels(PictureColour colour, const QImage& pixels) {
    if (colour.profile.model() == ColourModel::Cmyk)
        return {{}, QStringLiteral("a CMYK profile for RGB pixels")};
    // isGrayscale looks at the colours, not just the format, so an RGB image whose pixels are all
    // grey keeps its grey profile.
    if (colour.profile.model() == ColourModel::Grey && !pixels.isGrayscale())
        return {{}, QStringLiteral("a grey profile for a picture in colour")};
    return colour;
}

int ColourProfile::components() const {
    switch (m_model) {
    case ColourModel::Grey:
        return 1;
    case ColourModel::Cmyk:
        return 4;
    case ColourModel::Rgb:
        break;
    }
    return 3;
}

} // namespace quorrel
