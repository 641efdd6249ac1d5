// The TIFF plug-in on every picture of libtiff's own test set (tests/fixtures/pictures/libtiff):
// each decodes to what libtiff's whole-picture RGBA read makes of it (the picture tiff2rgba
// writes), in this process and through the plug-in host, or is refused as unsupported. The set
// holds old-style JPEG files of the kinds met in practice: a tile larger than its picture with
// colour sampled 2 x 2, one strip without RowsPerStrip, strips of 2 x 1 sampled colour.
#include "bundled_plugin_calls.h"

#include <QFile>
#include <QImage>
#include <QString>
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

} // namespace
