// A CMYK JPEG with a profile of its own, loaded as the window and quorrel-print load it: libjpeg
// decodes its inks and Little CMS converts them from the profile, so that each patch shows the
// colour that ImageMagick's colour-managed conversion of the same file gives, whichever way the
// file's orientation turns it, in the full picture, the reduced copy of a preview, and a copy
// for a wide-gamut screen (converted straight from the inks, not cut off at sRGB's gamut).
#include "common/error_numbers.h"
#include "platform/pictures/picture_file.h"
#include "support/case_name.h"
#include "support/colour_pictures.h"
#include "support/error_of.h"
#include "support/test_pictures.h"
#include "ycck_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace quorrel::test {
namespace {

constexpr int Levels = 8;
constexpr int Patch = 64;

const ColourPatches Inks{{QStringLiteral("cmyk(10%,80%,70%,5%)"),
                          QStringLiteral("cmyk(70%,5%,90%,10%)"),
                          QStringLiteral("cmyk(20%,20%,20%,40%)")},
                         "CMYK",
                         Patch};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CmykJpeg : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("inks.jpg"));
        ASSERT_TRUE(WriteProfiledPicture(path, Inks, ShippedProfile("ghostscript/ps_cmyk.icc")));
        file = ReadAll(path);
        ASSERT_FALSE(file.isEmpty());
    }

    QTemporaryDir dir;
    QString path;
    QByteArray file;
};

struct OrientationCase {
    const char* name;
    quint16 orientation;
    bool column; // the upright picture's patches lie top to bottom
    bool reversed;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class CmykJpegOrientation : public CmykJpeg,
                            public ::testing::WithParamInterface<OrientationCase> {};

// The centre of each patch in an upright image of `scale` pixels a stored pixel.
QPoint Centre(const OrientationCase& c, int patch, double scale) {
    const int at = c.reversed ? 2 - patch : patch;
    const int along = int((at + 0.5) * Patch * scale), across = int(0.5 * Patch * scale);
    return c.column ? QPoint(across, along) : QPoint(along, across);
}

TEST_P(CmykJpegOrientation, EachPatchShowsItsColourWhereTheOrientationPutsIt) {
    const OrientationCase& c = GetParam();
    const std::vector<QRgb> expected = ReferencePatchColours(path, Inks);
    const QByteArray oriented = c.orientation ? WithOrientation(file, c.orientation) : file;
    const QSize upright = c.column ? QSize(Patch, 3 * Patch) : QSize(3 * Patch, Patch);

    const std::shared_ptr<Picture> full = LoadPictureData(oriented);
    ASSERT_EQ(full->PixelSize(), upright);
    EXPECT_TRUE(full->Profile().isNull()) << "the pixels are sRGB";
    // A preview a quarter of the size: libjpeg's own scaling.
    const std::shared_ptr<Picture> previewed = LoadPictureData(oriented, upright / 4);
    const QImage preview = previewed->ScaledCopy(upright / 4);
    ASSERT_EQ(preview.size(), upright / 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(WithinLevels(full->Image().pixel(Centre(c, i, 1.0)), expected[i], Levels))
            << "full picture, patch " << i;
        EXPECT_TRUE(WithinLevels(preview.pixel(Centre(c, i, 0.25)), expected[i], Levels))
            << "preview, patch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, CmykJpegOrientation,
                         ::testing::Values(OrientationCase{"AsStored", 0, false, false},
                                           OrientationCase{"Mirrored", 2, false, true},
                                           OrientationCase{"HalfTurn", 3, false, true},
                                           OrientationCase{"QuarterTurnClockwise", 6, true, false},
                                           OrientationCase{"QuarterTurnBack", 8, true, true}),
                         CaseName());

// On a screen wider than sRGB the green ink keeps the colour sRGB cannot hold.
TEST_F(CmykJpeg, WideGamutScreenCopyComesStraightFromTheInks) {
    const QString adobe = ShippedProfile("colord/AdobeRGB1998.icc");
    const std::vector<QRgb> expected = ReferencePatchColours(path, Inks, adobe);
    const QByteArray screen = ReadAll(adobe);
    ASSERT_FALSE(screen.isEmpty());
    const std::shared_ptr<Picture> picture = LoadPictureData(file, QSize(48, 16));
    const QImage copy = picture->ScreenCopy(QSize(48, 16), screen);
    ASSERT_EQ(copy.size(), QSize(48, 16));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WithinLevels(copy.pixel(i * 16 + 8, 8), expected[i], Levels)) << "patch " << i;
}

// A picture tall enough to be converted in bands of rows side by side: every row of each patch
// is converted, the rows where bands meet too.
TEST_F(CmykJpeg, EveryRowOfATallPictureIsConverted) {
    ColourPatches tall = Inks;
    tall.patch = 640;
    const QString tallPath = dir.filePath(QStringLiteral("tall.jpg"));
    ASSERT_TRUE(WriteProfiledPicture(tallPath, tall, ShippedProfile("ghostscript/ps_cmyk.icc")));
    const std::vector<QRgb> expected = ReferencePatchColours(tallPath, tall);
    const std::shared_ptr<Picture> picture = LoadPictureFile(tallPath);
    const QImage& image = picture->Image();
    ASSERT_EQ(image.size(), QSize(3 * 640, 640));
    for (int i = 0; i < 3; ++i) {
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            wrong += !WithinLevels(image.pixel(i * 640 + 320, y), expected[i], Levels);
        EXPECT_EQ(wrong, 0) << "rows of patch " << i << " off its colour";
    }
}

// A file coded as YCCK, as Adobe's programs write CMYK, shows its inks as ImageMagick's
// conversion does, and as the same inks stored as CMYK do.
TEST_F(CmykJpeg, YcckFileShowsItsInks) {
    // The patches' inks: cmyk(10%,80%,70%,5%), cmyk(70%,5%,90%,10%), cmyk(20%,20%,20%,40%).
    const std::uint8_t patchInks[3][4] = {
        {26, 204, 179, 13}, {179, 13, 230, 26}, {51, 51, 51, 102}};
    std::vector<std::uint8_t> inks(std::size_t(3 * Patch) * Patch * 4);
    for (int y = 0; y < Patch; ++y)
        for (int x = 0; x < 3 * Patch; ++x)
            for (int c = 0; c < 4; ++c)
                inks[(std::size_t(y) * 3 * Patch + x) * 4 + c] = patchInks[x / Patch][c];
    const QByteArray icc = ReadAll(ShippedProfile("ghostscript/ps_cmyk.icc"));
    const QString ycck = dir.filePath(QStringLiteral("ycck.jpg"));
    ASSERT_EQ(WriteYcckJpeg(QFile::encodeName(ycck).constData(), inks.data(), 3 * Patch, Patch,
                            reinterpret_cast<const std::uint8_t*>(icc.constData()),
                            std::size_t(icc.size())),
              0);
    const std::vector<QRgb> expected = ReferencePatchColours(ycck, Inks);
    const std::vector<QRgb> asCmyk = ReferencePatchColours(path, Inks);
    const std::shared_ptr<Picture> picture = LoadPictureFile(ycck);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(WithinLevels(expected[i], asCmyk[i], 3)) << "ImageMagick, patch " << i;
        EXPECT_TRUE(WithinLevels(picture->Image().pixel(i * Patch + Patch / 2, Patch / 2),
                                 expected[i], Levels))
            << "patch " << i;
    }
}

// Damaged scan data: the picture loads (what libjpeg makes of it) or is refused as an invalid
// picture; nothing else happens, whatever byte is damaged.
TEST_F(CmykJpeg, DamagedScanDataLoadsOrIsRefused) {
    const qsizetype scan = file.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    for (qsizetype at = scan + 20; at < file.size() - 2; at += 37) {
        QByteArray damaged = file;
        damaged[at] = char(0xFF);
        damaged[at + 1] = char(0xC4); // a marker inside the entropy-coded data
        const std::int32_t error = ErrorOf([&] {
            const std::shared_ptr<Picture> picture = LoadPictureData(damaged, QSize(24, 8));
            EXPECT_EQ(picture->Image().size(), QSize(3 * Patch, Patch));
        });
        EXPECT_TRUE(error == 0 || error == ErrorNumber::InvalidPicture) << error;
    }
}

} // namespace
} // namespace quorrel::test
