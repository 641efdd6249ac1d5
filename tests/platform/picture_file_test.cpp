/*
 * Checks that picture files load by their content and that the resulting picture object reports
 * sizes and decodes lazily as promised. Small pictures of known colours are encoded in memory,
 * damaged or patched where a case needs it, and written to a temporary file for the table-driven
 * load test. That test compares the error number first and looks at size, format and two corner
 * pixels only when loading succeeds. The picture object tests skip the disk and hand their JPEG
 * bytes straight to the data loader, with a preview size where decoding is to be put off.
 */
#include "common/error_numbers.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_file.h"
#include "support/case_name.h"
#include "support/error_of.h"
#include "support/test_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ErrorOf;
using quorrel::test::WithOrientation;

namespace {

// A picture whose left half is red and right half blue.
QImage Halves(int width, int height) {
    // RGB32 is the format the loader is expected to return too. The colour boundary lies at width
    // / 2: in a 60 pixel wide picture x = 0 to 29 is red and x = 30 to 59 blue.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Encodes into memory through QBuffer, which writes directly into the byte array that is returned.
// Quality 95 keeps JPEG's colour errors small enough for the tolerances used below; BMP and PNG
// lose no colour in any case.
QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// The folder macro is a string literal joined to the slash at compile time. A fixture that cannot
// be opened fails the running test, named by the message, and gives empty bytes.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(PICTURE_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The JPEG's frame header claims another size; the data stay as they are.
QByteArray ClaimingSize(QByteArray jpeg, quint16 width, quint16 height) {
    // FF C0 starts a baseline frame header: two marker bytes, two of length and one of precision,
    // so the height lies at offset 5 and the width at 7, both big-endian. The array is a by-value
    // parameter, so writing through data() leaves the caller's bytes alone.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    qToBigEndian<quint16>(height, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(width, jpeg.data() + sof + 7);
    return jpeg;
}

// The header at the front survives the cut, so a load has to fail on the missing pixel data and
// not on an unknown format.
QByteArray FirstHalf(const QByteArray& bytes) {
    return bytes.left(bytes.size() / 2);
}

// Overwrites as many bytes as it is given, so the file keeps its length and the fields behind the
// patch stay at their offsets.
QByteArray Patched(QByteArray bytes, qsizetype at, const QByteArray& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

// One file and what loading it must give. The last three fields matter only when the error is 0,
// so failing cases leave them at their defaults.
struct LoadCase {
    const char* name;
    // A function and not the bytes themselves: the picture is encoded while its test runs, and an
    // expectation that fails in the encoder counts against that test.
    std::function<QByteArray()> file;
    std::int32_t error; // 0: it loads
    QSize size = {};    // upright pixels
    QRgb topLeft = 0;
    QRgb bottomRight = 0;
};

class LoadPicture : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadPicture, DecodesByContentOrReportsAnInvalidPicture) {
    const LoadCase& c = GetParam();
    QTemporaryDir dir;
    // Every file gets the same name: the content decides, never the extension.
    const QString path = dir.filePath(QStringLiteral("picture.jpg"));
    {
        // The block ends before the load, so the file is closed and its buffered bytes are on disk
        // when the loader opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file());
    }
    std::shared_ptr<Picture> picture;
    ASSERT_EQ(ErrorOf([&] { picture = LoadPictureFile(path); }), c.error);
    // A case expected to fail ends here, as no picture exists to look at.
    if (c.error)
        return;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelSize(), c.size);
    const QImage& image = picture->Image();
    EXPECT_EQ(image.size(), c.size);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // JPEG is lossy, so a channel may be off by up to 23. Red and blue differ by 255 in two
    // channels, so a swapped or unturned picture still fails. Alpha is not compared.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
               std::abs(qBlue(a) - qBlue(b)) < 24;
    };
    EXPECT_TRUE(near(image.pixel(0, 0), c.topLeft)) << std::hex << image.pixel(0, 0);
    EXPECT_TRUE(near(image.pixel(c.size.width() - 1, c.size.height() - 1), c.bottomRight))
        << std::hex << image.pixel(c.size.width() - 1, c.size.height() - 1);
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// The corner colours tell the orientations apart. Tag 6 turns 64 x 48 into 48 x 64 with red on
// top, so red stays top left; tag 2 keeps the size but swaps the sides, so blue comes first. In
// the BMP header the pixel data offset lies at byte 10 and the width at byte 18, both four bytes
// long. The zero width needs QByteArray's count form, since a literal would end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadPicture,
    ::testing::Values(
        LoadCase{"Bmp", [] { return Encode(Halves(60, 40), "bmp"); }, 0, {60, 40}, Red, Blue},
        LoadCase{"Jpeg", [] { return Encode(Halves(64, 48), "jpeg"); }, 0, {64, 48}, Red, Blue},
        // Turned a quarter clockwise: the left half comes on top.
        LoadCase{"JpegTurnedByItsOrientationTag",
                 [] { return WithOrientation(Encode(Halves(64, 48), "jpeg"), 6); },
                 0,
                 {48, 64},
                 Red,
                 Blue},
        LoadCase{"JpegMirroredByItsOrientationTag",
                 [] { return WithOrientation(Encode(Halves(64, 48), "jpeg"), 2); },
                 0,
                 {64, 48},
                 Blue,
                 Red},
        LoadCase{"GifFirstFrame", [] { return Fixture("two_frames.gif"); }, 0, {4, 3}, Red, Red},
        LoadCase{"PngRenamed", [] { return Encode(Halves(8, 8), "png"); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"Text", [] { return QByteArray("not a picture\n"); }, ErrorNumber::InvalidPicture},
        LoadCase{"Empty", [] { return QByteArray(); }, ErrorNumber::InvalidPicture},
        LoadCase{"TruncatedBmp", [] { return FirstHalf(Encode(Halves(60, 40), "bmp")); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"TruncatedJpeg", [] { return FirstHalf(Encode(Halves(64, 48), "jpeg")); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"TruncatedGif", [] { return Fixture("two_frames.gif").left(40); },
                 ErrorNumber::InvalidPicture},
        // A header whose width is 0, and one whose pixel data would start past the file.
        LoadCase{"BmpOfWidthZero",
                 [] { return Patched(Encode(Halves(60, 40), "bmp"), 18, QByteArray(4, '\0')); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"BmpDataOffsetPastTheEnd",
                 [] { return Patched(Encode(Halves(60, 40), "bmp"), 10, "\xFF\xFF\xFF\x7F"); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"JpegClaiming60000By60000",
                 [] { return ClaimingSize(Encode(Halves(64, 48), "jpeg"), 60000, 60000); },
                 ErrorNumber::InvalidPicture},
        LoadCase{"JpegHeaderOnlyOf60000By60000",
                 [] {
                     const QByteArray jpeg =
                         ClaimingSize(Encode(Halves(64, 48), "jpeg"), 60000, 60000);
                     // The frame header comes before the FF DA scan marker and so stays whole; 12
                     // bytes from that marker on keep no coded pixels. The file claims its huge
                     // size with nothing behind it.
                     return jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2)) + 12);
                 },
                 ErrorNumber::InvalidPicture}),
    CaseName());

// A path that cannot be read as a file must be told apart from a file with bad content, which
// gives InvalidPicture.
TEST(LoadPicture, FolderIsAFileAccessError) {
    QTemporaryDir dir;
    EXPECT_EQ(ErrorOf([&] { LoadPictureFile(dir.path()); }), ErrorNumber::PathFileAccess);
}

// There are 2540 HiMetric units to the inch. The fractions in these examples are all below a half,
// so they hold for rounding down as well as for rounding to the nearest.
TEST(PictureObject, ExtentIsInHiMetricOfA96DpiScreen) {
    const Picture picture(QImage(600, 400, QImage::Format_RGB32));
    EXPECT_EQ(picture.Width(), 15875);   // 600 x 2540 / 96 exactly
    EXPECT_EQ(picture.Height(), 10583);  // 10583.33...
    EXPECT_EQ(PixelsToHiMetric(3), 79);  // 79.375
    EXPECT_EQ(PixelsToHiMetric(9), 238); // 238.125
}

// A JPEG shown first in a preview is decoded only at the preview's size; its full picture
// comes on first use, and equals what a full decode gives.
TEST(PictureObject, LargeJpegDecodesItsFullPictureWhenFirstAskedFor) {
    const QByteArray jpeg = Encode(Halves(640, 480), "jpeg");
    const std::shared_ptr<Picture> picture = LoadPictureData(jpeg, QSize(100, 100));
    // The size reported is that of the full picture, although only a smaller one has been decoded:
    // 640 x 2540 / 96 = 16933.33 gives the width below.
    EXPECT_EQ(picture->PixelSize(), QSize(640, 480));
    EXPECT_EQ(picture->Width(), 16933);
    EXPECT_FALSE(picture->HoldsFullImage());

    const QImage preview = picture->ScaledCopy(QSize(100, 100));
    // The height needs the larger factor, 100 / 480, and 640 x 100 / 480 = 133.33 is rounded up so
    // that the copy still covers the box.
    EXPECT_EQ(preview.size(), QSize(134, 100)); // covers 100 x 100 in the picture's aspect
    // Must come before the call to Image() below, which is what brings in the full picture.
    EXPECT_FALSE(picture->HoldsFullImage());
    EXPECT_GT(qRed(preview.pixel(0, 50)), 230) << std::hex << preview.pixel(0, 50);

    const QImage& full = picture->Image();
    EXPECT_TRUE(picture->HoldsFullImage());
    EXPECT_EQ(full, LoadPictureData(jpeg)->Image());
}

// The preview size is given in upright terms: 60 x 80 is exactly an eighth of the turned 480 x
// 640. The two pixels lie near the top and bottom edges, well away from the colour boundary at y =
// 40.
TEST(PictureObject, TurnedJpegPreviewIsUprightToo) {
    const QByteArray jpeg = WithOrientation(Encode(Halves(640, 480), "jpeg"), 6);
    const std::shared_ptr<Picture> picture = LoadPictureData(jpeg, QSize(60, 80));
    EXPECT_EQ(picture->PixelSize(), QSize(480, 640));
    const QImage preview = picture->ScaledCopy(QSize(60, 80));
    EXPECT_EQ(preview.size(), QSize(60, 80));
    EXPECT_GT(qRed(preview.pixel(30, 5)), 200);
    EXPECT_GT(qBlue(preview.pixel(30, 75)), 200);
}

TEST(PictureObject, CoveringSizeNeverEnlarges) {
    EXPECT_EQ(CoveringSize(QSize(6000, 4000), QSize(397, 561)), QSize(842, 561));
    EXPECT_EQ(CoveringSize(QSize(300, 200), QSize(397, 561)), QSize(300, 200));
    EXPECT_EQ(CoveringSize(QSize(300, 200), QSize()), QSize(300, 200));
}

// A photo of 100 megapixels is within what a picture may take.
TEST(PictureObject, HundredMegapixelJpegLoads) {
    QByteArray jpeg;
    {
        // The source takes 10000 x 10000 x 4 = 400,000,000 bytes; the block frees it before the
        // picture is decoded, so the two are not held together.
        QImage photo(10000, 10000, QImage::Format_RGB32);
        ASSERT_FALSE(photo.isNull());
        photo.fill(qRgb(10, 200, 30));
        jpeg = Encode(photo, "jpeg");
    }
    const std::shared_ptr<Picture> picture = LoadPictureData(jpeg, QSize(397, 561));
    EXPECT_EQ(picture->PixelSize(), QSize(10000, 10000));
    EXPECT_EQ(picture->ScaledCopy(QSize(397, 561)).size(), QSize(561, 561));
    const QImage& full = picture->Image();
    ASSERT_EQ(full.size(), QSize(10000, 10000));
    // The last pixel shows that decoding reached the end of the picture. The tolerance of 4 is for
    // JPEG's rounding.
    EXPECT_NEAR(qGreen(full.pixel(9999, 9999)), 200, 4);
}

} // namespace
