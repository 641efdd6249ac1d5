/*
 * Checks the PNG, TIFF and WebP plug-ins through their calling interface: the texts they report
 * about themselves, the pixels they decode and their answers to damaged files. The decode and
 * damage tests both write a file named "picture" into a temporary folder, pass it to Decode
 * together with a way of calling, and examine the result code and the two blocks left in Decoded.
 * Correct pixels are taken from Qt's reading of the same file, or from the generated picture where
 * the file was written with libtiff directly. The tables of cases are combined with both ways of
 * calling, so a new row adds an in-process test and a host test.
 */
#include "bridge/plugin_api.h"
#include "bundled_plugin_calls.h"
#include "png_fixture.h"
#include "support/case_name.h"
#include "tiff_fixture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace quorrel;
using namespace quorrel::test;

namespace {

// --- information items ------------------------------------------------------------------

struct InfoCase {
    const char* name;
    const char* plugin;
    const char* patterns;
};

// Takes one plug-in per parameter and needs no picture file, as it only asks for information
// texts.
class BundledPluginInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(BundledPluginInfo, AnswersVersionPatternsAndDescriptions) {
    const InfoCase& c = GetParam();
    LoadedPlugin loaded(c.plugin);
    ASSERT_NE(loaded.module(), nullptr) << LastLibraryError().toStdString();
    // Asks for item n in a full-size buffer and gives back the text before the terminator, leaving
    // the call's return value in result. Each call overwrites result, so a check of it has to come
    // before the next call.
    auto item = [&](std::int32_t n, std::int32_t& result) {
        // The buffer starts as spaces, so a terminator found in it was written by the call.
        // Without one, indexOf gives -1 and left(-1) returns all 255 characters, which makes the
        // comparisons of exact text fail.
        QString buf(255, u' ');
        result = Rendlet().GetPluginInfo(loaded.module(), n, buf, 255);
        return buf.left(buf.indexOf(QChar(u'\0')));
    };
    std::int32_t result = 0;
    const QString version = item(0, result);
    EXPECT_EQ(version.size(), 4);
    // The third character of the four is tested by itself, as in a version text like "00IN"; the
    // other three are left open.
    EXPECT_EQ(version.mid(2, 1), QStringLiteral("I"));
    EXPECT_EQ(result, 4);
    EXPECT_EQ(item(2, result), QString::fromUtf8(c.patterns));
    // The return value counts the characters without the terminator: "*.png" must give 5.
    EXPECT_EQ(result, static_cast<std::int32_t>(std::strlen(c.patterns)));
    EXPECT_FALSE(item(1, result).isEmpty());
    EXPECT_FALSE(item(3, result).isEmpty());
    // Items 0 to 3 are the version, a description, the patterns and the patterns' description.
    // Item 4 would be a second pattern, and 0 says that there is none.
    item(4, result);
    EXPECT_EQ(result, 0) << "one pattern item only";

    // A short buffer gets a cut, terminated text.
    char small[4] = {'?', '?', '?', '?'};
    QString tiny = QString::fromLatin1(small, 4);
    // The size passed includes the terminator, so 4 leaves room for three characters: "*.png"
    // comes back as "*.p" and a null, with 3 as the return value. The question marks contain no
    // null, so the terminator has to come from the call.
    EXPECT_EQ(Rendlet().GetPluginInfo(loaded.module(), 2, tiny, 4), 3);
    EXPECT_EQ(tiny, QString::fromUtf8(c.patterns).left(3) + QChar(u'\0'));
}

INSTANTIATE_TEST_SUITE_P(Plugins, BundledPluginInfo,
                         ::testing::Values(InfoCase{"Png", "ifpng.spi", "*.png"},
                                           InfoCase{"Tiff", "iftiff.spi", "*.tif;*.tiff"},
                                           InfoCase{"Webp", "ifwebp.spi", "*.webp"}),
                         CaseName());

// --- decoding -----------------------------------------------------------------------------

// 13 pixels wide (an odd row length, so the rows carry padding) and 7 high unless asked, of
// varied colours; with alpha, every pixel gets one of the transparencies 0, 1, 77, 128, 254,
// 255.
QImage TestImage(bool withAlpha, int height = 7, int width = 13) {
    // The index (x + 2 * y) % 6 moves by one per pixel, so any six neighbours in a row cover all
    // six values, and the shift of two per row keeps columns from having one transparency
    // throughout.
    static const int alphas[] = {255, 0, 128, 1, 254, 77};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba((x * 19 + y * 5) % 256, (y * 37 + 11) % 256, (x * y * 23) % 256,
                                 withAlpha ? alphas[(x + 2 * y) % 6] : 255));
    return image;
}

// How a TIFF fixture is written with libtiff itself (Qt writes only top-down strips).
enum class TiffLayout { None, Strips, BottomUp, MirroredBottomUp, Tiled };

// One picture file to write and the plug-in that must decode it. The rows of the table are
// positional, so one that sets a height or width must also spell out interlaced and tiff before
// it.
struct DecodeCase {
    const char* name;
    const char* plugin;
    const char* format; // Qt's name of the file format
    // The generated picture is converted to this format before writing, which is how a case picks
    // palette, grey, 16-bit or one-bit samples.
    QImage::Format imageFormat;
    bool alpha;
    int quality;             // -1: the writer's default
    int compression;         // -1: the writer's default
    bool interlaced = false; // written with libpng, Adam7-interlaced (Qt writes no such file)
    TiffLayout tiff = TiffLayout::None; // written with libtiff, opaque
    int height = 7;
    int width = 13;
};

// The reference: Qt's own decoder of the same file, composed over white.
std::array<int, 3> ReferenceBgr(const QImage& image, int x, int y) {
    // QImage::pixel gives colour that is not premultiplied, whatever the image's format, so the
    // blend below multiplies by alpha exactly once.
    const QRgb p = image.pixel(x, y);
    const int a = qAlpha(p);
    // Adding 127 before the division rounds to the nearest level. For c = 100 and a = 128 the sum
    // is 12800 + 32385 + 127 = 45312, which gives 177; a = 0 gives 255, plain white, whatever the
    // colour was.
    auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    // Blue comes first because that is the byte order of a 24-bit bitmap row, so the result
    // compares directly with three neighbouring bytes.
    return {over(qBlue(p)), over(qGreen(p)), over(qRed(p))};
}

// The TIFF orientation tag of a layout: 1 top-down, 4 bottom-up, 3 bottom-up and mirrored.
std::uint16_t TiffOrientation(TiffLayout layout) {
    switch (layout) {
    case TiffLayout::BottomUp:
        return 4;
    case TiffLayout::MirroredBottomUp:
        return 3;
    // Strips and Tiled are stored top-down and end here.
    default:
        return 1;
    }
}

class BundledPluginDecode : public ::testing::TestWithParam<std::tuple<DecodeCase, Calls>> {
  protected:
    // Writes the case's file by one of three routes: libtiff, libpng or Qt's writer. It returns
    // void because the ASSERT macros require that, and a failed one leaves only this method, not
    // the test that called it.
    void WriteFixture(const QString& path) {
        const DecodeCase& c = std::get<0>(GetParam());
        QImage image = TestImage(c.alpha, c.height, c.width).convertToFormat(c.imageFormat);
        if (c.tiff != TiffLayout::None) {
            // The raw bytes go to the writer without a row length, so they must be four bytes a
            // pixel in the order red, green, blue, alpha. Rows of that format have no padding,
            // since QImage aligns rows to four bytes.
            ASSERT_EQ(image.format(), QImage::Format_RGBA8888);
            ASSERT_EQ(WriteRgbTiff(QFile::encodeName(path).constData(), image.constBits(),
                                   image.width(), image.height(), TiffOrientation(c.tiff),
                                   c.tiff == TiffLayout::Tiled ? 16 : 0),
                      0);
            return;
        }
        if (c.interlaced) {
            ASSERT_EQ(image.bytesPerLine(), image.width() * 4);
            ASSERT_EQ(WriteRgbaPng(QFile::encodeName(path).constData(), image.constBits(),
                                   image.width(), image.height(), 1),
                      0);
            return;
        }
        QImageWriter writer(path, c.format);
        if (c.quality >= 0)
            writer.setQuality(c.quality);
        if (c.compression >= 0)
            writer.setCompression(c.compression);
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }
    // Belongs to the fixture object, which is created anew for each test, so the in-process and
    // host runs of a case never share a file; the folder goes when the test ends.
    QTemporaryDir dir;
};

TEST_P(BundledPluginDecode, GivesTheSamePixelsAsQtComposedOverWhite) {
    const DecodeCase& c = std::get<0>(GetParam());
    const QString path = dir.filePath(QStringLiteral("picture"));
    WriteFixture(path);
    // The file name has no extension, so the format has to be named here.
    QImageReader reader(path, c.format);
    // libtiff's own fixtures are compared with the picture they were written from, whichever
    // way up they are stored.
    const QImage reference = c.tiff != TiffLayout::None
                                 ? TestImage(false, c.height, c.width)
                                 : reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull()) << reader.errorString().toStdString();

    Decoded d;
    Decode(c.plugin, path, d, std::get<1>(GetParam()));
    ASSERT_EQ(d.result, 0);
    ASSERT_TRUE(d.info);
    ASSERT_TRUE(d.bits);
    // The block must be at least as long as the header before any field is read through the cast.
    ASSERT_GE(d.info.size(), sizeof(BitmapInfoHeader));
    const auto* header = static_cast<const BitmapInfoHeader*>(d.info.data());
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, reference.width());
    EXPECT_EQ(header->biHeight, reference.height()) << "positive: rows bottom-up";
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, QUORREL_BI_RGB);
    // Rows are rounded up to a multiple of four bytes: 13 pixels take 39 bytes and are stored in
    // 40, and 1601 pixels take 4803 and are stored in 4804.
    const std::size_t stride = (static_cast<std::size_t>(reference.width()) * 3 + 3) / 4 * 4;
    EXPECT_EQ(header->biSizeImage, stride * reference.height());
    // The block may be larger than the picture but not smaller, because the loops below read every
    // row including its padding.
    ASSERT_GE(d.bits.size(), stride * reference.height());

    const auto* bits = static_cast<const unsigned char*>(d.bits.data());
    int mismatches = 0;
    for (int y = 0; y < reference.height(); ++y) {
        // The first row in memory is the bottom of the picture: with 7 rows, y = 0 is found at 6 *
        // stride and y = 6 at the start.
        const unsigned char* row = bits + (reference.height() - 1 - y) * stride;
        for (int x = 0; x < reference.width(); ++x) {
            const std::array<int, 3> want = ReferenceBgr(reference, x, y);
            const std::array<int, 3> got = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
            // Equality is exact, even for lossy files. Every differing pixel is counted, but only
            // the first five are printed, so a wholly wrong large picture doesn't flood the log.
            if (got != want && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": got " << got[0] << " " << got[1]
                              << " " << got[2] << ", want " << want[0] << " " << want[1] << " "
                              << want[2] << " (alpha " << qAlpha(reference.pixel(x, y)) << ")";
        }
        // At a width of 13 this checks the single byte at offset 39 of each row.
        for (std::size_t pad = reference.width() * 3u; pad < stride; ++pad)
            EXPECT_EQ(row[pad], 0) << "padding of row " << y;
    }
    EXPECT_EQ(mismatches, 0);
}

// The 150-row and 37-row cases keep the width of 13. At 1601 x 1800 a bitmap takes 4804 * 1800 =
// 8647200 bytes, just over the 8388608 of 8 MiB, so making those pictures smaller can drop them
// below the limit they are there to pass.
const DecodeCase DecodeCases[] = {
    DecodeCase{"PngRgba", "ifpng.spi", "png", QImage::Format_ARGB32, true, -1, -1},
    DecodeCase{"PngRgb", "ifpng.spi", "png", QImage::Format_RGB32, false, -1, -1},
    DecodeCase{"PngPaletteWithAlpha", "ifpng.spi", "png", QImage::Format_Indexed8, true, -1, -1},
    DecodeCase{"PngGray", "ifpng.spi", "png", QImage::Format_Grayscale8, false, -1, -1},
    DecodeCase{"PngGray16", "ifpng.spi", "png", QImage::Format_Grayscale16, false, -1, -1},
    DecodeCase{"PngRgba16", "ifpng.spi", "png", QImage::Format_RGBA64, true, -1, -1},
    DecodeCase{"PngMono", "ifpng.spi", "png", QImage::Format_Mono, false, -1, -1},
    DecodeCase{"PngInterlaced", "ifpng.spi", "png", QImage::Format_RGBA8888, true, -1, -1, true},
    DecodeCase{"PngInterlacedManyRows", "ifpng.spi", "png", QImage::Format_RGBA8888, true, -1, -1,
               true, TiffLayout::None, 37},
    DecodeCase{"TiffStripsAcrossSeveralBands", "iftiff.spi", "tiff", QImage::Format_RGBA8888, false,
               -1, -1, false, TiffLayout::Strips, 150},
    DecodeCase{"TiffStoredBottomUp", "iftiff.spi", "tiff", QImage::Format_RGBA8888, false, -1, -1,
               false, TiffLayout::BottomUp, 150},
    DecodeCase{"TiffStoredMirroredBottomUp", "iftiff.spi", "tiff", QImage::Format_RGBA8888, false,
               -1, -1, false, TiffLayout::MirroredBottomUp, 150},
    DecodeCase{"TiffTiled", "iftiff.spi", "tiff", QImage::Format_RGBA8888, false, -1, -1, false,
               TiffLayout::Tiled, 150},
    // Pictures of more than 8 MiB, which the plug-in host hands over where the plug-in wrote
    // them.
    DecodeCase{"PngOfManyMegabytes", "ifpng.spi", "png", QImage::Format_ARGB32, true, -1, -1, false,
               TiffLayout::None, 1800, 1601},
    DecodeCase{"TiffOfManyMegabytes", "iftiff.spi", "tiff", QImage::Format_RGB32, false, -1, -1,
               false, TiffLayout::None, 1800, 1601},
    DecodeCase{"WebpAlphaOfManyMegabytes", "ifwebp.spi", "webp", QImage::Format_ARGB32, true, 60,
               -1, false, TiffLayout::None, 1800, 1601},
    DecodeCase{"TiffRgb", "iftiff.spi", "tiff", QImage::Format_RGB32, false, -1, -1},
    DecodeCase{"TiffRgbaLzw", "iftiff.spi", "tiff", QImage::Format_ARGB32, true, -1, 1},
    DecodeCase{"TiffPremultiplied", "iftiff.spi", "tiff", QImage::Format_ARGB32_Premultiplied, true,
               -1, -1},
    DecodeCase{"TiffPalette", "iftiff.spi", "tiff", QImage::Format_Indexed8, false, -1, -1},
    DecodeCase{"TiffGray", "iftiff.spi", "tiff", QImage::Format_Grayscale8, false, -1, -1},
    DecodeCase{"TiffMono", "iftiff.spi", "tiff", QImage::Format_Mono, false, -1, -1},
    DecodeCase{"TiffRgba16", "iftiff.spi", "tiff", QImage::Format_RGBA64, true, -1, -1},
    DecodeCase{"WebpLossless", "ifwebp.spi", "webp", QImage::Format_ARGB32, true, 100, -1},
    DecodeCase{"WebpLossy", "ifwebp.spi", "webp", QImage::Format_RGB32, false, 75, -1},
    DecodeCase{"WebpLossyAlpha", "ifwebp.spi", "webp", QImage::Format_ARGB32, true, 60, -1}};

INSTANTIATE_TEST_SUITE_P(Fixtures, BundledPluginDecode,
                         ::testing::Combine(::testing::ValuesIn(DecodeCases),
                                            ::testing::Values(Calls::InProcess, Calls::Host)),
                         CaseAndWayName<CallsName>());

// --- damaged input ------------------------------------------------------------------------

enum class Damage { Truncated, HeaderOnly, Empty, Missing, OtherFormat, ClaimsHugeSize };

// A sound file of the given format, the harm done to it and the result code expected from the
// plug-in.
struct DamageCase {
    const char* name;
    const char* plugin;
    const char* format;
    Damage damage;
    std::int32_t result; // the plug-in guide's answer for this damage; -1: any failure
};

// Keeps no state of its own; the test makes its own folder and file.
class BundledPluginDamage : public ::testing::TestWithParam<std::tuple<DamageCase, Calls>> {};

TEST_P(BundledPluginDamage, FailsWithNothingHandedBack) {
    const DamageCase& c = std::get<0>(GetParam());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture"));
    // The substitute must be a format the plug-in doesn't read, so PNG cases get WebP and all
    // others get PNG.
    const char* format = c.damage == Damage::OtherFormat
                             ? (QByteArray(c.format) == "png" ? "webp" : "png")
                             : c.format;
    // At three bytes a pixel the announced picture would need 300000 * 100000 = 30000000000 bytes,
    // far beyond a 32-bit size field.
    if (c.damage == Damage::ClaimsHugeSize)
        // 100000 x 100000 pixels announced, one row of data: more than a bitmap can hold.
        ASSERT_EQ(WriteClaimingPng(QFile::encodeName(path).constData(), 100000, 100000), 0);
    else
        ASSERT_TRUE(TestImage(true).save(path, format));
    QFile file(path);
    // ReadWrite without Truncate keeps the contents, so the cases below can cut the file to a
    // chosen length.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    switch (c.damage) {
    case Damage::Truncated:
        ASSERT_TRUE(file.resize(size / 2));
        break;
    case Damage::HeaderOnly:
        // Sixteen bytes still identify the format: in PNG the 8-byte signature with the length and
        // type of the first chunk, in WebP the RIFF header and the first chunk's name. The plug-in
        // therefore can't refuse the file by its signature alone.
        ASSERT_TRUE(file.resize(16));
        break;
    case Damage::Empty:
        ASSERT_TRUE(file.resize(0));
        break;
    case Damage::Missing:
        // The static remove works on the path and knows nothing of this open handle, which some
        // systems would not let it delete under. The close after the switch then has nothing left
        // to do.
        file.close();
        ASSERT_TRUE(QFile::remove(path));
        break;
    case Damage::OtherFormat:
    case Damage::ClaimsHugeSize:
        break;
    }
    // Closed before decoding, so that the plug-in opens a file nobody else holds.
    file.close();

    Decoded d;
    Decode(c.plugin, path, d, std::get<1>(GetParam()));
    if (c.result < 0)
        EXPECT_NE(d.result, 0);
    else
        EXPECT_EQ(d.result, c.result);
    // A failure must leave both blocks empty, not just report an error, so that a caller has
    // nothing to release or draw.
    EXPECT_FALSE(d.info);
    EXPECT_FALSE(d.bits);
}

// A file that can't be opened is answered with 1 and one whose contents can't be decoded with 2;
// the case of the huge size accepts any code but 0.
const DamageCase DamageCases[] = {
    DamageCase{"PngTruncated", "ifpng.spi", "png", Damage::Truncated, 2},
    DamageCase{"PngHeaderOnly", "ifpng.spi", "png", Damage::HeaderOnly, 2},
    DamageCase{"PngEmpty", "ifpng.spi", "png", Damage::Empty, 2},
    DamageCase{"PngMissing", "ifpng.spi", "png", Damage::Missing, 1},
    DamageCase{"PngGivenWebp", "ifpng.spi", "png", Damage::OtherFormat, 2},
    DamageCase{"PngClaimingHugeSize", "ifpng.spi", "png", Damage::ClaimsHugeSize, -1},
    DamageCase{"TiffTruncated", "iftiff.spi", "tiff", Damage::Truncated, 2},
    DamageCase{"TiffHeaderOnly", "iftiff.spi", "tiff", Damage::HeaderOnly, 2},
    DamageCase{"TiffEmpty", "iftiff.spi", "tiff", Damage::Empty, 2},
    DamageCase{"TiffMissing", "iftiff.spi", "tiff", Damage::Missing, 1},
    DamageCase{"TiffGivenPng", "iftiff.spi", "tiff", Damage::OtherFormat, 2},
    DamageCase{"WebpTruncated", "ifwebp.spi", "webp", Damage::Truncated, 2},
    DamageCase{"WebpHeaderOnly", "ifwebp.spi", "webp", Damage::HeaderOnly, 2},
    DamageCase{"WebpEmpty", "ifwebp.spi", "webp", Damage::Empty, 2},
    DamageCase{"WebpMissing", "ifwebp.spi", "webp", Damage::Missing, 1},
    DamageCase{"WebpGivenPng", "ifwebp.spi", "webp", Damage::OtherFormat, 2}};

INSTANTIATE_TEST_SUITE_P(Files, BundledPluginDamage,
                         ::testing::Combine(::testing::ValuesIn(DamageCases),
                                            ::testing::Values(Calls::InProcess, Calls::Host)),
                         CaseAndWayName<CallsName>());

} // namespace
