// The TIFF plug-in against libtiff's whole-picture RGBA read (the picture tiff2rgba writes), in
// this process and through the plug-in host: every picture of libtiff's own test set
// (tests/fixtures/pictures/libtiff) decodes to it or is refused as unsupported; the set holds
// old-style JPEG files of the kinds met in practice (a tile larger than its picture with colour
// sampled 2 x 2, one strip without RowsPerStrip, strips of 2 x 1 sampled colour). Pictures of
// many strips or tiles, which the plug-in reads on several threads, come out the same as read
// whole, and a damaged strip among them fails the decode.
#include "bundled_plugin_calls.h"
#include "tiff_kinds.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

using namespace quorrel::test;

namespace {

QString LibtiffPicture(const char* name) {
    return QStringLiteral(QUORREL_FIXTURES_DIR "/pictures/libtiff/") + QString::fromLatin1(name);
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The file's first picture as libtiff reads it whole, premultiplied samples composed over
// white as the plug-in composes them; a null image when libtiff cannot read it.
QImage WholeRead(const QString& path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return {};
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    QImage image;
    if (width && height &&
        TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        const auto over = [](std::uint32_t c, std::uint32_t a) {
            return static_cast<int>(c + 255 - a > 255 ? 255 : c + 255 - a);
        };
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t p = raster[static_cast<std::size_t>(y) * width + x];
                const std::uint32_t a = TIFFGetA(p);
                image.setPixel(
                    static_cast<int>(x), static_cast<int>(y),
                    qRgb(over(TIFFGetR(p), a), over(TIFFGetG(p), a), over(TIFFGetB(p), a)));
            }
    }
    TIFFClose(tif);
    return image;
}

// Where two pictures of one size first differ, or the empty text.
std::string FirstDifference(const QImage& got, const QImage& want) {
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": got " +
                       QString::number(got.pixel(x, y), 16).toStdString() + ", want " +
                       QString::number(want.pixel(x, y), 16).toStdString();
    return {};
}

struct LibtiffCase {
    const char* file;
    std::int32_t result; // 0: decoded; 4: refused as a variant the plug-in lacks
};

void PrintTo(const LibtiffCase& c, std::ostream* os) {
    *os << c.file;
}

class LibtiffTestPicture : public ::testing::TestWithParam<LibtiffCase> {};

TEST_P(LibtiffTestPicture, DecodesAsLibtiffReadsItWholeOrIsRefused) {
    const LibtiffCase& c = GetParam();
    const QString path = LibtiffPicture(c.file);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QImage want = c.result == 0 ? WholeRead(path) : QImage();
    if (c.result == 0) {
        ASSERT_FALSE(want.isNull());
    }
    for (Calls calls : {Calls::InProcess, Calls::Host}) {
        Decoded d;
        Decode("iftiff.spi", path, d, calls);
        ASSERT_EQ(d.result, c.result) << CallsName(calls);
        if (c.result != 0) {
            EXPECT_FALSE(d.info || d.bits) << CallsName(calls);
            continue;
        }
        const QImage got = PictureOf(d);
        ASSERT_EQ(got.size(), want.size()) << CallsName(calls);
        EXPECT_EQ(FirstDifference(got, want), "") << CallsName(calls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibtiffTestPicture,
    ::testing::Values(
        LibtiffCase{"ojpeg_zackthecat_subsamp22_single_strip.tiff", 0},
        LibtiffCase{"ojpeg_single_strip_no_rowsperstrip.tiff", 0},
        LibtiffCase{"ojpeg_chewey_subsamp21_multi_strip.tiff", 0},
        LibtiffCase{"custom_dir_EXIF_GPS.tiff", 0},
        LibtiffCase{"deflate-last-strip-extra-data.tiff", 0}, LibtiffCase{"logluv-3c-16b.tiff", 0},
        LibtiffCase{"lzw-single-strip.tiff", 0}, LibtiffCase{"minisblack-1c-16b.tiff", 0},
        LibtiffCase{"minisblack-1c-8b.tiff", 0}, LibtiffCase{"minisblack-2c-8b-alpha.tiff", 0},
        LibtiffCase{"miniswhite-1c-1b.tiff", 0}, LibtiffCase{"palette-1c-1b.tiff", 0},
        LibtiffCase{"palette-1c-4b.tiff", 0}, LibtiffCase{"palette-1c-8b.tiff", 0},
        LibtiffCase{"quad-lzw-compat.tiff", 0}, LibtiffCase{"quad-tile.jpg.tiff", 0},
        LibtiffCase{"rgb-3c-16b.tiff", 0}, LibtiffCase{"rgb-3c-8b.tiff", 0},
        LibtiffCase{"testfax4.tiff", 0}, LibtiffCase{"test_float64_predictor2_be_lzw.tif", 4},
        LibtiffCase{"test_float64_predictor2_le_lzw.tif", 4},
        LibtiffCase{"test_ifd_loop_to_first.tif", 0}, LibtiffCase{"test_ifd_loop_to_self.tif", 0},
        LibtiffCase{"test_two_ifds.tif", 0}, LibtiffCase{"tiff_with_subifd_chain.tif", 0}),
    [](const auto& row) {
        std::string name;
        for (const char* p = row.param.file; *p && *p != '.'; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

// --- pictures of many strips or tiles ---------------------------------------------------------

struct KindCase {
    const char* name;
    TiffKind kind;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class TiffOfManyUnits : public ::testing::TestWithParam<KindCase> {};

// 1510 rows: 95 strips of 16 rows (or 48 rows of 32-pixel tiles), many bands for each reader.
TEST_P(TiffOfManyUnits, ComesOutAsLibtiffReadsItWhole) {
    const KindCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("many.tif"));
    ASSERT_EQ(WriteTiffKind(QFile::encodeName(path).constData(), c.kind, 157, 1510), 0);
    const QImage want = WholeRead(path);
    ASSERT_FALSE(want.isNull());
    for (Calls calls : {Calls::InProcess, Calls::Host}) {
        Decoded d;
        Decode("iftiff.spi", path, d, calls);
        ASSERT_EQ(d.result, 0) << CallsName(calls);
        const QImage got = PictureOf(d);
        ASSERT_EQ(got.size(), want.size()) << CallsName(calls);
        EXPECT_EQ(FirstDifference(got, want), "") << CallsName(calls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffOfManyUnits,
    ::testing::Values(KindCase{"Rgb8", TiffRgb8}, KindCase{"Rgb16", TiffRgb16},
                      KindCase{"MinIsBlack8", TiffMinIsBlack8},
                      KindCase{"MinIsWhite1", TiffMinIsWhite1}, KindCase{"Palette4", TiffPalette4},
                      KindCase{"GrayAlpha8", TiffGrayAlpha8}, KindCase{"Deflate", TiffDeflate},
                      KindCase{"PackBits", TiffPackBits}, KindCase{"Fax4", TiffFax4},
                      KindCase{"JpegTiles", TiffJpegTiles},
                      KindCase{"JpegYCbCrStrips", TiffJpegYCbCrStrips},
                      KindCase{"PlanarRgb", TiffPlanarRgb}, KindCase{"Cmyk", TiffCmyk}),
    [](const auto& row) { return std::string(row.param.name); });

// A strip far into the picture whose data lies past the end of the file: the decode fails as
// damaged, whichever reader meets it, and nothing is handed back.
TEST(TiffOfManyUnits, ADamagedStripFailsTheDecode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.tif"));
    for (TiffKind kind : {TiffRgb8, TiffDeflate, TiffMinIsBlack8}) {
        ASSERT_EQ(WriteTiffKind(QFile::encodeName(path).constData(), kind, 157, 1510), 0);
        // The strip offsets, as the file stores them (little-endian, 32 bits each).
        TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "r", nullptr);
        ASSERT_NE(tif, nullptr);
        const std::uint32_t strips = TIFFNumberOfStrips(tif);
        QByteArray offsets;
        for (std::uint32_t i = 0; i < strips; ++i) {
            const auto offset = static_cast<std::uint32_t>(TIFFGetStrileOffset(tif, i));
            for (int b = 0; b < 4; ++b)
                offsets.append(static_cast<char>((offset >> (8 * b)) & 0xFF));
        }
        TIFFClose(tif);
        ASSERT_GT(strips, 60u);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf(offsets);
        ASSERT_GE(at, 0);
        for (int b = 0; b < 4; ++b)
            bytes[at + 4 * 60 + b] = static_cast<char>(0xF0);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        for (Calls calls : {Calls::InProcess, Calls::Host}) {
            Decoded d;
            Decode("iftiff.spi", path, d, calls);
            EXPECT_EQ(d.result, 2) << kind << " " << CallsName(calls);
            EXPECT_FALSE(d.info || d.bits) << kind << " " << CallsName(calls);
        }
    }
}

} // namespace
