// quorrel-print keeps a plug-in's picture as 8-bit RGB, the window as the screen's 32 bits: the
// PDF's image has exactly the pixels of the window's picture of the same file, for every kind
// of bitmap the bundled plug-ins hand back (24-bit rows padded at odd widths, grey and palette
// tables, one bit a pixel, orientation tags that mirror and turn, alpha laid on white). (A
// picture with a colour profile is read back through its profile: colour_print_test.)
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "print_program.h"
#include "support/case_name.h"
#include "support/print_output.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageWriter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// Colours at random, opaque or with alpha at random.
QImage Noise(QSize size, QImage::Format format, bool alpha = false) {
    QImage picture(size, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, random.generate() | (alpha ? 0u : 0xFF000000u));
    return picture.convertToFormat(format);
}

// 200 colours, each in runs of a few pixels.
QImage Palette(QSize size) {
    QList<QRgb> colours;
    QRandomGenerator random(9);
    for (int i = 0; i < 200; ++i)
        colours.append(random.generate() | 0xFF000000u);
    QImage picture(size, QImage::Format_Indexed8);
    picture.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, uint((x / 3 + y * 7) % 200));
    return picture;
}

struct PixelsCase {
    const char* name;
    const char* file; // its extension chooses the plug-in
    std::function<QImage()> picture;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
};

void PrintTo(const PixelsCase& c, std::ostream* os) {
    *os << c.name;
}

const PixelsCase PixelsCases[] = {
    {"OddWidthRgbTiff", "odd.tif", [] { return Noise(QSize(601, 203), QImage::Format_RGB888); }},
    {"GreyTiff", "grey.tif", [] { return Noise(QSize(333, 101), QImage::Format_Grayscale8); }},
    {"PaletteTiff", "palette.tif", [] { return Palette(QSize(299, 151)); }},
    {"OneBitTiff", "mono.tif", [] { return Noise(QSize(333, 97), QImage::Format_Mono); }},
    {"MirroredTiff", "mirrored.tif", [] { return Noise(QSize(301, 151), QImage::Format_RGB888); },
     QImageIOHandler::TransformationMirror},
    {"TurnedTiff", "turned.tif", [] { return Noise(QSize(301, 151), QImage::Format_RGB888); },
     QImageIOHandler::TransformationRotate90},
    {"WebpWithAlpha", "alpha.webp",
     [] { return Noise(QSize(299, 149), QImage::Format_ARGB32, true); }},
    {"PngWithAlpha", "alpha.png",
     [] { return Noise(QSize(299, 149), QImage::Format_ARGB32, true); }},
};

class PluginPicturePixels : public ::testing::TestWithParam<PixelsCase> {
  protected:
    void SetUp() override { program.useBundledPlugins(); }
    PrintProgram program;
};

TEST_P(PluginPicturePixels, PdfHoldsTheWindowsPixels) {
    const PixelsCase& c = GetParam();
    const QString path = program.file(QString::fromLatin1(c.file));
    QImageWriter writer(path);
    writer.setTransformation(c.orientation);
    writer.setQuality(100); // WebP: lossless
    ASSERT_TRUE(writer.write(c.picture())) << writer.errorString();

    // The window's picture: the plug-in's bitmap at the screen's depth.
    HostPluginCalls calls(program.folder(), nullptr);
    const QString plugin = program.file(
        QStringLiteral("plugins/if") +
        (path.endsWith(QStringLiteral(".tif")) ? QStringLiteral("tiff") : path.section(u'.', -1)) +
        QStringLiteral(".spi"));
    const std::unique_ptr<PluginSession> session = calls.Load(plugin, PluginUse::Picture);
    const std::shared_ptr<Picture> shown = LoadPictureWithPlugin(*session, path);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->Image().format(), QImage::Format_RGB32);
    const QImage expected = shown->Image().convertToFormat(QImage::Format_RGB888);

    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result run = program.Run(
        QStringList{QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("--fill"),
                    QStringLiteral("--center"), QStringLiteral("--output"), pdf, path});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage printed = FirstPdfImage(pdf).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(printed.size(), expected.size());
    int wrong = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            if (printed.pixel(x, y) != expected.pixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex
                              << printed.pixel(x, y) << " instead of " << expected.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, PluginPicturePixels, ::testing::ValuesIn(PixelsCases),
                         CaseName());

} // namespace
} // namespace quorrel::test
