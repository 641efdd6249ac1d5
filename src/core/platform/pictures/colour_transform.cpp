/*
 * Recolours a 32-bit image row by row through a Little CMS transform between two profiles; the
 * checks all come before the first write, so a refusal leaves the pixels untouched.
 */
#include "platform/pictures/colour_transform.h"

#include "platform/pictures/lcms_handles.h"

#include <memory>
#include <vector>

namespace quorrel {
namespace {

LcmsProfile Open(QByteArrayView icc) {
    if (icc.isEmpty())
        return LcmsProfile(cmsCreate_sRGBProfile());
    return LcmsProfile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

} // namespace

void ConvertColours(QImage& image, const ColourProfile& from, QByteArrayView screenIcc) {
    // CMYK is turned away because these pixels hold red, green and blue, not four inks.
    if ((from.isNull() && screenIcc.isEmpty()) || image.isNull() ||
        (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) ||
        from.model() == ColourModel::Cmyk)
        return;
    const LcmsProfile source = Open(from.icc());
    const LcmsProfile screen = Open(screenIcc);
    // Rows are written back as BGRA, which only an RGB screen profile fits.
    if (!source || !screen || cmsGetColorSpace(screen.get()) != cmsSigRgbData)
        return;
    const bool grey = from.model() == ColourModel::Grey;
    // A 32-bit pixel lies in memory as blue, green, red and a fourth byte that stays as it is.
    const LcmsTransform transform(cmsCreateTransform(source.get(), grey ? TYPE_GRAY_8 : TYPE_BGRA_8,
                                                     screen.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                                     grey ? 0 : cmsFLAGS_COPY_ALPHA));
    if (!transform)
        return;
    const int width = image.width();
    std::vector<std::uint8_t> greyRow(grey ? std::size_t(width) : 0);
    for (int y = 0; y < image.height(); ++y) {
        // scanLine detaches shared pixel data, so other copies of the QImage keep their colours.
        uchar* row = image.scanLine(y);
        if (grey) {
            // The transform wants one byte a pixel here: pixel 2 comes from row[9].
            for (int x = 0; x < width; ++x)
                greyRow[std::size_t(x)] = row[4 * x + 1]; // green: all three are equal
            // Each grey byte becomes four, so converting within the row would overwrite samples
            // not yet read.
            cmsDoTransform(transform.get(), greyRow.data(), row, cmsUInt32Number(width));
        } else {
            cmsDoTransform(transform.get(), row, row, cmsUInt32Number(width));
        }
    }
}

} // namespace quorrel
