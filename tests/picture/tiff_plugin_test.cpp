// The TIFF plug-in on the kinds of file that it meets: every orientation tag, as ImageMagick's
// convert -auto-orient shows the file; old-style JPEG files with subsampled colour; every kind
// of libtiff's own test pictures, also as pictures of many strips or tiles, which the plug-in
// reads on several threads.
#include "bundled_plugin_calls.h"
#include "old_jpeg_tiff.h"
#include "picture_reference.h"
#include "support/bounded_wait.h"
#include "support/case_name.h"
#include "tiff_fixture.h"
#include "tiff_kinds.h"

#include <QBuffer>
#include <QImageWriter>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace quorrel::test;

namespace {

// Stored rows of varied colours, no two pixels alike, so that a turn or a mirror shows.
QImage StoredPixels(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) % 7 * 36));
    return image;
}

// The picture that ImageMagick shows for the file, upright by its orientation tag.
QImage AutoOriented(const QString& path, const QString& png) {
    QProcess convert;
    convert.start(QStringLiteral("convert"), {path, QStringLiteral("-auto-orient"), png});
    if (!FinishWithin(convert, 60000) || convert.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

struct OrientationCase {
    std::uint16_t orientation;
    std::uint32_t tileSize; // 0: one row a strip
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << "orientation " << c.orientation << ", tiles of " << c.tileSize;
}

class TiffOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(TiffOrientation, ComesOutAsImageMagickShowsIt) {
    const OrientationCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("turned.tif"));
    // Taller than one band of the plug-in's reading, and not square.
    const QImage stored = StoredPixels(37, 150);
    ASSERT_EQ(WriteStoredRgbTiff(QFile::encodeName(path).constData(), stored.constBits(),
                                 stored.width(), stored.height(), c.orientation, c.tileSize),
              0);
    const QImage want = AutoOriented(path, dir.filePath(QStringLiteral("upright.png")));
    ASSERT_FALSE(want.isNull());

    Decoded d;
    Decode("iftiff.spi", path, d);
    ASSERT_EQ(d.result, 0);
    const QImage got = PictureOf(d);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(FirstDifference(got, want), "");
}

INSTANTIATE_TEST_SUITE_P(Tags, TiffOrientation,
                         ::testing::Values(OrientationCase{1, 0}, OrientationCase{2, 0},
                                           OrientationCase{3, 0}, OrientationCase{4, 0},
                                           OrientationCase{5, 0}, OrientationCase{6, 0},
                                           OrientationCase{7, 0}, OrientationCase{8, 0},
                                           OrientationCase{5, 16}, OrientationCase{6, 16},
                                           OrientationCase{7, 16}, OrientationCase{8, 16}),
                         [](const auto& row) {
                             return "Orientation" + std::to_string(row.param.orientation) +
                                    (row.param.tileSize ? "Tiled" : "Strips");
                         });

// --- old-style JPEG ---------------------------------------------------------------------------

// A smooth picture of an odd size, so that neither the bands nor the sampling blocks fit it.
QImage SmoothPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(40 + x * 170 / width, 30 + y * 190 / height,
                                200 - (x + y) * 150 / (width + height)));
    return image;
}

// A baseline JPEG stream of the picture: Qt's writer (colour sampled 2 x 2, no restart
// markers), or libjpeg's cjpeg with the sampling and a restart marker after each row of blocks.
QByteArray JpegStream(const QImage& picture, const QTemporaryDir& dir, const char* sampling) {
    if (!sampling) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        return writer.write(picture) ? jpeg : QByteArray();
    }
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    const QString jpg = dir.filePath(QStringLiteral("picture.jpg"));
    if (!picture.save(ppm, "PPM"))
        return {};
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"),
                {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-sample"),
                 QString::fromLatin1(sampling), QStringLiteral("-restart"), QStringLiteral("1"),
                 QStringLiteral("-outfile"), jpg, ppm});
    if (!FinishWithin(cjpeg, 60000) || cjpeg.exitCode() != 0)
        return {};
    QFile file(jpg);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct OldJpegCase {
    const char* name;
    const char* sampling; // cjpeg's sampling, or null for Qt's writer
    OldJpegLayout layout;
};

void PrintTo(const OldJpegCase& c, std::ostream* os) {
    *os << c.name;
}

class OldJpegFile : public ::testing::TestWithParam<OldJpegCase> {};

// The plug-in gives the JPEG stream's picture, within what the two decoders' ways of
// spreading the sampled colour over the pixels make of it.
TEST_P(OldJpegFile, GivesTheStreamsPicture) {
    const OldJpegCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = SmoothPicture(234, 213);
    const QByteArray jpeg = JpegStream(picture, dir, c.sampling);
    ASSERT_FALSE(jpeg.isEmpty());
    const QByteArray tiff = OldJpegTiff(jpeg, 234, 213, c.layout);
    ASSERT_FALSE(tiff.isEmpty());
    const QString path = dir.filePath(QStringLiteral("old.tif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(tiff), tiff.size());
    file.close();
    const QImage want = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(want.size(), picture.size());

    for (Calls calls : {Calls::InProcess, Calls::Host}) {
        Decoded d;
        Decode("iftiff.spi", path, d, calls);
        ASSERT_EQ(d.result, 0) << CallsName(calls);
        const QImage got = PictureOf(d);
        ASSERT_EQ(got.size(), want.size()) << CallsName(calls);
        int worst = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(g) - qRed(w)),
                                  std::abs(qGreen(g) - qGreen(w)), std::abs(qBlue(g) - qBlue(w))});
            }
        EXPECT_LE(worst, 12) << CallsName(calls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldJpegFile,
    ::testing::Values(OldJpegCase{"OneStripSampled2x2", nullptr, {2, 2, 0, true}},
                      OldJpegCase{"OneStripWithoutRowsPerStrip", nullptr, {2, 2, 0, false}},
                      OldJpegCase{"StripsSampled2x2", "2x2", {2, 2, 16, true}},
                      OldJpegCase{"StripsSampled2x1", "2x1", {2, 1, 8, true}}),
    CaseName());

// --- libtiff's own kinds of picture -----------------------------------------------------------

struct KindCase {
    const char* name;
    TiffKind kind;
    std::int32_t result; // 0: decoded; 4: refused as a variant the plug-in lacks
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class TiffKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(TiffKinds, DecodesOrIsRefusedAsUnsupported) {
    const KindCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kind.tif"));
    ASSERT_EQ(WriteTiffKind(QFile::encodeName(path).constData(), c.kind, 157, 151), 0);
    for (Calls calls : {Calls::InProcess, Calls::Host}) {
        Decoded d;
        Decode("iftiff.spi", path, d, calls);
        EXPECT_EQ(d.result, c.result) << CallsName(calls);
        if (c.result == 0)
            EXPECT_EQ(PictureOf(d).size(), QSize(157, 151)) << CallsName(calls);
        else
            EXPECT_FALSE(d.info || d.bits) << CallsName(calls);
    }
}

// 1510 rows: 95 strips of 16 rows (or 48 rows of 32-pixel tiles), many bands for each of the
// plug-in's readers; the pixels are those of libtiff's whole-picture read, or the picture is
// refused as before.
TEST_P(TiffKinds, OfManyStripsDecodesAsLibtiffReadsItWholeOrIsRefused) {
    const KindCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("many.tif"));
    ASSERT_EQ(WriteTiffKind(QFile::encodeName(path).constData(), c.kind, 157, 1510), 0);
    ExpectTiffPluginGives(path, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffKinds,
    ::testing::Values(
        KindCase{"MinIsBlack8", TiffMinIsBlack8, 0}, KindCase{"MinIsBlack16", TiffMinIsBlack16, 0},
        KindCase{"MinIsWhite1", TiffMinIsWhite1, 0}, KindCase{"Palette1", TiffPalette1, 0},
        KindCase{"Palette4", TiffPalette4, 0}, KindCase{"Palette8", TiffPalette8, 0},
        KindCase{"Rgb8", TiffRgb8, 0}, KindCase{"Rgb16", TiffRgb16, 0},
        KindCase{"GrayAlpha8", TiffGrayAlpha8, 0}, KindCase{"LogLuv", TiffLogLuv, 0},
        KindCase{"GrayFloat32", TiffGrayFloat32, 4}, KindCase{"GrayUint32", TiffGrayUint32, 4},
        KindCase{"Fax3", TiffFax3, 0}, KindCase{"Fax4", TiffFax4, 0},
        KindCase{"LzwSingleStrip", TiffLzwSingleStrip, 0}, KindCase{"Deflate", TiffDeflate, 0},
        KindCase{"PackBits", TiffPackBits, 0}, KindCase{"JpegTiles", TiffJpegTiles, 0},
        KindCase{"JpegYCbCrStrips", TiffJpegYCbCrStrips, 0},
        KindCase{"PlanarRgb", TiffPlanarRgb, 0}, KindCase{"Cmyk", TiffCmyk, 0}),
    CaseName());

} // namespace
