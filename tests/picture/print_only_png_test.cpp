// A PNG file loaded for a print alone (as quorrel-print loads it) through the bundled PNG
// plug-in: one that goes into the PDF as it is is checked but not decoded, and the plug-in
// makes its pixels only when something asks for them; another kind is decoded at once; a
// damaged one yields no picture.
#include "picture/picture_decoder.h"
#include "picture/plugin_host_process.h"
#include "platform/system/debug_log.h"
#include "support/case_name.h"
#include "support/png_chunks.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

QByteArray NoisePng() {
    QImage picture(120, 80, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

struct PrintLoadCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> file;
    enum { Undecoded, Decoded, None } outcome;
};

void PrintTo(const PrintLoadCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintOnlyPng : public ::testing::TestWithParam<PrintLoadCase> {};

TEST_P(PrintOnlyPng, IsDecodedOnlyWhenItsPixelsAreAskedFor) {
    const PrintLoadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    const QByteArray file = c.file(NoisePng());
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    PictureDecoder decoder;
    decoder.pluginFile = QStringLiteral("ifpng.spi");
    const DebugLog log(dir.path() + u'/');
    const std::shared_ptr<Picture> picture = DecodePictureForPrint(
        path, decoder, QStringLiteral(QUORREL_BIN_DIR "/plugins"),
        std::make_shared<HostPluginCalls>(QStringLiteral(QUORREL_BIN_DIR), &log), log);
    if (c.outcome == PrintLoadCase::None) {
        EXPECT_FALSE(picture);
        return;
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelSize(), QSize(120, 80));
    EXPECT_EQ(picture->HoldsFullImage(), c.outcome == PrintLoadCase::Decoded);
    EXPECT_EQ(picture->EncodedOriginal().isNull(), c.outcome == PrintLoadCase::Decoded);
    // Asked for, the pixels are the plug-in's: the file's own.
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(file, "PNG"));
    EXPECT_EQ(picture->Image().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrintOnlyPng,
    ::testing::Values(
        PrintLoadCase{"AsItIs", [](const QByteArray& png) { return png; },
                      PrintLoadCase::Undecoded},
        // A transparent colour that the picture does not hold: the plug-in's pixels are opaque.
        PrintLoadCase{"TransparentColour",
                      [](const QByteArray& png) {
                          return WithPngChunk(png, "tRNS", QByteArray("\0\1\0\2\0\3", 6));
                      },
                      PrintLoadCase::Decoded},
        PrintLoadCase{"IdatByteFlipped", WithIdatByteFlipped, PrintLoadCase::None},
        PrintLoadCase{"NoEnd", WithoutIend, PrintLoadCase::None}),
    CaseName());

// Printed as it is, a PNG keeps its own profile; one that Little CMS cannot use is ignored (the
// picture is taken as sRGB) and noted in the debug log.
TEST(PrintOnlyPngColour, KeepsTheFilesProfileOrNotesWhyNot) {
    for (const bool damaged : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(WithPngChunk(NoisePng(), "iCCP",
                                   IccChunk(damaged ? DamagedIcc() : GammaIcc(false))));
        }
        PictureDecoder decoder;
        decoder.pluginFile = QStringLiteral("ifpng.spi");
        DebugLog log(dir.path() + u'/');
        log.DebugMode = 1;
        const std::shared_ptr<Picture> picture = DecodePictureForPrint(
            path, decoder, QStringLiteral(QUORREL_BIN_DIR "/plugins"),
            std::make_shared<HostPluginCalls>(QStringLiteral(QUORREL_BIN_DIR), &log), log);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->HoldsFullImage());
        EXPECT_EQ(picture->Profile().isNull(), damaged);
        EXPECT_EQ(picture->EncodedOriginal().profile, picture->Profile());
        EXPECT_EQ(picture->ColourNote().isEmpty(), !damaged);
        QFile debug(log.path());
        EXPECT_EQ(debug.open(QIODevice::ReadOnly) &&
                      debug.readAll().contains(QFile::encodeName(path)),
                  damaged);
    }
}

} // namespace
} // namespace quorrel::test
