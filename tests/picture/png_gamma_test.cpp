// PNG files whose only colour information is their gamma (gAMA), their primaries and white point
// (cHRM), or both: the kinds libpng's PngSuite tests gamma with (16-bit grey, 8-bit RGB, 4-bit
// palette; gamma 0.35 to 2.5), and files with cHRM, with or without gAMA. The bundled plug-in
// hands back an 8-bit file's samples with a profile built from the chunks, and a 16-bit file's
// converted at their full precision to sRGB's tone curve; the picture shown in sRGB is within 2
// levels of what a colour-managed decoder makes of the same file: Qt's PNG reader and its
// colour conversion in floating point, with the colour space the chunks give (the primaries and
// white of cHRM; gAMA's curve, or sRGB's without gAMA, as libpng-based decoders take a file
// with cHRM alone) where Qt's reader does not read cHRM.
#include "bundled_plugin_calls.h"
#include "platform/pictures/colour_transform.h"
#include "platform/pictures/dib.h"
#include "png_fixture.h"
#include "support/case_name.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

using namespace quorrel;
using namespace quorrel::test;

namespace {

// sRGB's primaries with red and green swapped, and sRGB's white: red samples show green.
constexpr double Swapped[8] = {0.3127, 0.3290, 0.30, 0.60, 0.64, 0.33, 0.15, 0.06};

struct GammaCase {
    const char* name;
    int colorType;
    int bitDepth;
    double gamma;                 // 0: no gAMA
    const double* chromaticities; // null: no cHRM
    // What the plug-in says the pixels are in: a profile of its own, or sRGB.
    bool ownProfile;
    bool interlaced = false;
};

void PrintTo(const GammaCase& c, std::ostream* os) {
    *os << c.name;
}

// The colour space that the file's chunks give, as Qt builds it.
QColorSpace ChunkSpace(const GammaCase& c) {
    const double* w = c.chromaticities;
    const auto transfer =
        c.gamma != 0.0 ? QColorSpace::TransferFunction::Gamma : QColorSpace::TransferFunction::SRgb;
    return QColorSpace(QPointF(w[0], w[1]), QPointF(w[2], w[3]), QPointF(w[4], w[5]),
                       QPointF(w[6], w[7]), transfer, c.gamma != 0.0 ? float(1.0 / c.gamma) : 0.0f);
}

class PngGamma : public ::testing::TestWithParam<GammaCase> {};

TEST_P(PngGamma, ShowsAsAColourManagedDecoderShowsIt) {
    const GammaCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gamma.png"));
    ASSERT_EQ(WriteGammaPng(QFile::encodeName(path).constData(), c.colorType, c.bitDepth, c.gamma,
                            c.chromaticities, 32, 32, c.interlaced),
              0);
    QImage reference(path);
    if (c.chromaticities)
        reference.setColorSpace(ChunkSpace(c));
    ASSERT_TRUE(reference.colorSpace().isValid()) << "Qt's reader did not read the gamma";
    reference.convertTo(QImage::Format_RGBA32FPx4);
    reference.convertToColorSpace(QColorSpace::SRgb);
    reference.convertTo(QImage::Format_RGB32);

    Decoded d;
    Decode("ifpng.spi", path, d, Calls::Host);
    ASSERT_EQ(d.result, 0);
    BitmapInfoRecord record;
    record.CopyFrom(d.info.data(), d.info.size());
    const std::shared_ptr<Picture> picture = DibToPicture(d.bits.data(), d.bits.size(), record);
    ASSERT_TRUE(picture);
    const PictureColour colour =
        FitToPixels(DibColour(static_cast<const std::uint8_t*>(d.info.data()), d.info.size()),
                    picture->Image());
    EXPECT_TRUE(colour.ignored.isEmpty()) << colour.ignored.toStdString();
    EXPECT_EQ(!colour.profile.isNull(), c.ownProfile);
    QImage shown = picture->Image();
    ConvertColours(shown, colour.profile, {});

    int worst = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
}

constexpr int Grey = PNG_COLOR_TYPE_GRAY, Rgb = PNG_COLOR_TYPE_RGB,
              Palette = PNG_COLOR_TYPE_PALETTE;

INSTANTIATE_TEST_SUITE_P(PngSuiteKinds, PngGamma,
                         ::testing::Values(GammaCase{"g03n0g16", Grey, 16, 0.35, nullptr, false},
                                           GammaCase{"g03n2c08", Rgb, 8, 0.35, nullptr, true},
                                           GammaCase{"g03n3p04", Palette, 4, 0.35, nullptr, true},
                                           GammaCase{"g04n0g16", Grey, 16, 0.45, nullptr, false},
                                           GammaCase{"g04n2c08", Rgb, 8, 0.45, nullptr, true},
                                           GammaCase{"g04n3p04", Palette, 4, 0.45, nullptr, true},
                                           GammaCase{"g05n0g16", Grey, 16, 0.55, nullptr, false},
                                           GammaCase{"g05n2c08", Rgb, 8, 0.55, nullptr, true},
                                           GammaCase{"g05n3p04", Palette, 4, 0.55, nullptr, true},
                                           GammaCase{"g07n0g16", Grey, 16, 0.70, nullptr, false},
                                           GammaCase{"g07n2c08", Rgb, 8, 0.70, nullptr, true},
                                           GammaCase{"g07n3p04", Palette, 4, 0.70, nullptr, true},
                                           GammaCase{"g10n0g16", Grey, 16, 1.00, nullptr, false},
                                           GammaCase{"g10n2c08", Rgb, 8, 1.00, nullptr, true},
                                           GammaCase{"g10n3p04", Palette, 4, 1.00, nullptr, true},
                                           GammaCase{"g25n0g16", Grey, 16, 2.50, nullptr, false},
                                           GammaCase{"g25n2c08", Rgb, 8, 2.50, nullptr, true},
                                           GammaCase{"g25n3p04", Palette, 4, 2.50, nullptr, true}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(
    Primaries, PngGamma,
    ::testing::Values(
        GammaCase{"ChrmAlone8BitRgb", Rgb, 8, 0.0, Swapped, true},
        GammaCase{"ChrmAlonePalette", Palette, 4, 0.0, Swapped, true},
        GammaCase{"ChrmAlone16BitRgb", Rgb, 16, 0.0, Swapped, true},
        GammaCase{"ChrmAndLinearGamma16BitRgb", Rgb, 16, 1.0, Swapped, true},
        GammaCase{"ChrmAndGamma8BitRgb", Rgb, 8, 0.45, Swapped, true},
        GammaCase{"ChrmAndLinearGamma16BitGrey", Grey, 16, 1.0, Swapped, false},
        GammaCase{"LinearGamma16BitRgb", Rgb, 16, 1.0, nullptr, false},
        // The seven passes of an interlaced file go through the conversion too.
        GammaCase{"InterlacedLinearGamma16BitGrey", Grey, 16, 1.0, nullptr, false, true},
        GammaCase{"InterlacedChrmAndGamma16BitRgb", Rgb, 16, 2.5, Swapped, true, true}),
    CaseName());

} // namespace
