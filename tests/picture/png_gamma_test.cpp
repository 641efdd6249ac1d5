// PNG files whose only colour information is their gamma (gAMA), of the kinds libpng's PngSuite
// tests gamma with (16-bit grey, 8-bit RGB, 4-bit palette; gamma 0.35 to 2.5; 16-bit grey only
// up to 0.7, since the bitmap's 8-bit samples cannot hold the dark end of a linear or darker
// coding as closely as 16 bits do): the bundled
// plug-in hands back the file's samples with a profile built from the gamma, and the picture
// shown in sRGB is within 2 levels of what a colour-managed decoder (Qt's PNG reader and its
// colour conversion) makes of the same file.
#include "bundled_plugin_calls.h"
#include "platform/pictures/colour_transform.h"
#include "platform/pictures/dib.h"
#include "png_fixture.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

using namespace quorrel;
using namespace quorrel::test;

namespace {

struct GammaCase {
    const char* name;
    int colorType;
    int bitDepth;
    double gamma;
};

void PrintTo(const GammaCase& c, std::ostream* os) {
    *os << c.name;
}

class PngGamma : public ::testing::TestWithParam<GammaCase> {};

TEST_P(PngGamma, ShowsAsAColourManagedDecoderShowsIt) {
    const GammaCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gamma.png"));
    ASSERT_EQ(WriteGammaPng(QFile::encodeName(path).constData(), c.colorType, c.bitDepth, c.gamma,
                            32, 32),
              0);
    QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(reference.colorSpace().isValid()) << "Qt's reader did not read the gamma";
    reference.convertToColorSpace(QColorSpace::SRgb);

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
    ASSERT_FALSE(colour.profile.isNull()) << colour.ignored.toStdString();
    EXPECT_EQ(colour.profile.model(),
              c.colorType == PNG_COLOR_TYPE_GRAY ? ColourModel::Grey : ColourModel::Rgb);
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

INSTANTIATE_TEST_SUITE_P(PngSuiteKinds, PngGamma,
                         ::testing::Values(GammaCase{"g03n0g16", PNG_COLOR_TYPE_GRAY, 16, 0.35},
                                           GammaCase{"g03n2c08", PNG_COLOR_TYPE_RGB, 8, 0.35},
                                           GammaCase{"g03n3p04", PNG_COLOR_TYPE_PALETTE, 4, 0.35},
                                           GammaCase{"g04n0g16", PNG_COLOR_TYPE_GRAY, 16, 0.45},
                                           GammaCase{"g04n2c08", PNG_COLOR_TYPE_RGB, 8, 0.45},
                                           GammaCase{"g04n3p04", PNG_COLOR_TYPE_PALETTE, 4, 0.45},
                                           GammaCase{"g05n0g16", PNG_COLOR_TYPE_GRAY, 16, 0.55},
                                           GammaCase{"g05n2c08", PNG_COLOR_TYPE_RGB, 8, 0.55},
                                           GammaCase{"g05n3p04", PNG_COLOR_TYPE_PALETTE, 4, 0.55},
                                           GammaCase{"g07n0g16", PNG_COLOR_TYPE_GRAY, 16, 0.70},
                                           GammaCase{"g07n2c08", PNG_COLOR_TYPE_RGB, 8, 0.70},
                                           GammaCase{"g07n3p04", PNG_COLOR_TYPE_PALETTE, 4, 0.70},
                                           GammaCase{"g10n2c08", PNG_COLOR_TYPE_RGB, 8, 1.00},
                                           GammaCase{"g10n3p04", PNG_COLOR_TYPE_PALETTE, 4, 1.00},
                                           GammaCase{"g25n2c08", PNG_COLOR_TYPE_RGB, 8, 2.50},
                                           GammaCase{"g25n3p04", PNG_COLOR_TYPE_PALETTE, 4, 2.50}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
