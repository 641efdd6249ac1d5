/*
 * Provides the reference the TIFF plug-in is measured against: libtiff reads the file whole, the
 * result is laid over white, and the plug-in's picture is compared with it pixel by pixel.
 * ExpectTiffPluginGives ties the steps together and repeats the decoding in this process and
 * through the host.
 */
#include "picture_reference.h"

#include "bundled_plugin_calls.h"

#include <QFile>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <vector>

namespace quorrel::test {

namespace {

// Returning nonzero tells libtiff the message is dealt with, so its global handler prints nothing.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

} // namespace

QImage WholeTiffRead(const QString& path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "r", options);
    // The opened handle keeps its own copy of the handlers, so the options can go before the null
    // check.
    TIFFOpenOptionsFree(options);
    if (!tif)
        return {};
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // Widened before multiplying, as width times height could wrap in 32 bits.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    QImage image;
    // ORIENTATION_TOPLEFT puts the top line first, matching QImage's rows; the final 0 lets
    // libtiff carry on after a read error.
    if (width && height &&
        TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        // Samples are already multiplied by alpha, so white adds 255 - a: c 100 with a 128 gives
        // 227. Where c exceeds a, as 200 with 100, the sum 355 is capped at 255.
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

// Walks the size of want, so the caller has to make sure both sizes agree.
std::string FirstDifference(const QImage& got, const QImage& want) {
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": got " +
                       QString::number(got.pixel(x, y), 16).toStdString() + ", want " +
                       QString::number(want.pixel(x, y), 16).toStdString();
    return {};
}

// A failed ASSERT here leaves only this function; the calling test carries on.
void ExpectTiffPluginGives(const QString& path, std::int32_t result) {
    const QImage want = result == 0 ? WholeTiffRead(path) : QImage();
    if (result == 0) {
        ASSERT_FALSE(want.isNull()) << path.toStdString();
    }
    for (Calls calls : {Calls::InProcess, Calls::Host}) {
        Decoded d;
        Decode("iftiff.spi", path, d, calls);
        ASSERT_EQ(d.result, result) << CallsName(calls);
        if (result != 0) {
            EXPECT_FALSE(d.info || d.bits) << CallsName(calls);
            continue;
        }
        const QImage got = PictureOf(d);
        ASSERT_EQ(got.size(), want.size()) << CallsName(calls);
        EXPECT_EQ(FirstDifference(got, want), "") << CallsName(calls);
    }
}

} // namespace quorrel::test
