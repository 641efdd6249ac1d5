// Pictures with a colour profile of their own, printed by quorrel-print to the built-in PDF
// printer and rendered by two colour-managed renderers (poppler and Ghostscript): each patch
// shows the colour that ImageMagick's colour-managed conversion of the same file gives. A CMYK
// JPEG goes in as it is with its profile, or, when its coding cannot (arithmetic coding), is
// decoded and converted to sRGB from its profile.
#include "print_program.h"
#include "support/case_name.h"
#include "support/colour_pictures.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// The picture is printed at 1 mm a pixel at (10 mm, 10 mm), rendered at 5 pixels a mm.
constexpr int PixelsPerMm = 5;
constexpr int Dpi = 127;
constexpr int Levels = 8;

const QStringList RgbPatches{QStringLiteral("rgb(220,30,30)"), QStringLiteral("rgb(30,200,40)"),
                             QStringLiteral("rgb(40,60,210)"), QStringLiteral("rgb(128,128,128)")};

struct Case {
    const char* name;
    const char* file; // its extension picks the decoder
    const char* profile;
    ColourPatches patches;
    const char* pdfColour; // the image's colour space as pdfimages names it
    bool ownBytes;         // a JPEG file that goes into the PDF as it is
    QStringList extra = {};
    // A JPEG file recoded with arithmetic coding (which no PDF reader is sure to read).
    bool arithmetic = false;
    // A JPEG's Exif orientation (0: none); 2 mirrors the picture, so the patches lie in the
    // reverse order.
    quint16 orientation = 0;
};

// Recodes a JPEG file with arithmetic coding, its segments kept (libjpeg's jpegtran).
bool RecodeArithmetic(const QString& path) {
    QProcess jpegtran;
    jpegtran.setStandardOutputFile(path + QStringLiteral(".arithmetic"));
    jpegtran.start(
        QStringLiteral("jpegtran"),
        {QStringLiteral("-arithmetic"), QStringLiteral("-copy"), QStringLiteral("all"), path});
    if (!jpegtran.waitForFinished(60000) || jpegtran.exitCode() != 0)
        return false;
    QFile::remove(path);
    return QFile::rename(path + QStringLiteral(".arithmetic"), path);
}

bool SetOrientation(const QString& path, quint16 orientation) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray oriented = WithOrientation(file.readAll(), orientation);
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(oriented) == oriented.size();
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ProfiledPicture : public ::testing::TestWithParam<Case> {
  protected:
    // The bundled plug-ins decode what the program does not decode itself.
    void SetUp() override { program.useBundledPlugins(); }

    PrintProgram program;
};

TEST_P(ProfiledPicture, PrintsAsTheColourManagedConversionShowsIt) {
    const Case& c = GetParam();
    const QString picture = program.file(QString::fromLatin1(c.file));
    ASSERT_TRUE(WriteProfiledPicture(picture, c.patches, ShippedProfile(c.profile), c.extra));
    std::vector<QRgb> expected = ReferencePatchColours(picture, c.patches);
    if (c.arithmetic) {
        ASSERT_TRUE(RecodeArithmetic(picture));
    }
    if (c.orientation != 0) {
        ASSERT_TRUE(SetOrientation(picture, c.orientation));
    }
    if (c.orientation == 2)
        std::reverse(expected.begin(), expected.end());
    const int size = c.patches.patch;
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--output"), pdf, QStringLiteral("--paper"),
                     QStringLiteral("A4"), QStringLiteral("--left"), QStringLiteral("10"),
                     QStringLiteral("--top"), QStringLiteral("10"), QStringLiteral("--width"),
                     QString::number(size * c.patches.colours.size()), QStringLiteral("--height"),
                     QString::number(size), picture});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::vector<QStringList> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].value(5), QString::fromLatin1(c.pdfColour));
    if (c.ownBytes) {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(FirstPdfJpeg(pdf), file.readAll());
    }

    const QImage poppler = RenderPdf(pdf, Dpi);
    const QImage ghostscript = RenderPdfWithGhostscript(pdf, Dpi);
    ASSERT_FALSE(poppler.isNull());
    ASSERT_FALSE(ghostscript.isNull());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QPoint centre((10 + size * int(i) + size / 2) * PixelsPerMm,
                            (10 + size / 2) * PixelsPerMm);
        EXPECT_TRUE(WithinLevels(poppler.pixel(centre), expected[i], Levels))
            << "poppler, patch " << i;
        EXPECT_TRUE(WithinLevels(ghostscript.pixel(centre), expected[i], Levels))
            << "Ghostscript, patch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfiledPicture,
    ::testing::Values(
        Case{"AdobeRgbJpeg", "adobe.jpg", "colord/AdobeRGB1998.icc", {RgbPatches}, "icc", true},
        Case{"AdobeRgbCompatibleBmp",
             "adobe.bmp",
             "compatibleWithAdobeRGB1998.icc",
             {RgbPatches},
             "icc",
             false},
        Case{"ProPhotoPng", "prophoto.png", "colord/ProPhotoRGB.icc", {RgbPatches}, "icc", false},
        // Stored as RGB samples (not a palette), the file's own image data goes into the PDF.
        Case{"ProPhotoRgbPng",
             "prophoto-rgb.png",
             "colord/ProPhotoRGB.icc",
             {RgbPatches},
             "icc",
             false,
             {QStringLiteral("-define"), QStringLiteral("png:color-type=2")}},
        Case{"ProPhotoTiff", "prophoto.tif", "colord/ProPhotoRGB.icc", {RgbPatches}, "icc", false},
        Case{"SwappedChannelsJpeg",
             "swapped.jpg",
             "colord/SwappedRedAndGreen.icc",
             {RgbPatches},
             "icc",
             true},
        Case{"SwappedChannelsWebp",
             "swapped.webp",
             "colord/SwappedRedAndGreen.icc",
             {RgbPatches},
             "icc",
             false,
             {QStringLiteral("-define"), QStringLiteral("webp:lossless=true")}},
        Case{"GreyJpeg", "grey.jpg", "Gray.icc", {GreyPatches, "Gray"}, "icc", true},
        Case{"GreyPng", "grey.png", "Gray.icc", {GreyPatches, "Gray"}, "icc", false},
        Case{"CmykJpeg", "cmyk.jpg", "ghostscript/ps_cmyk.icc", {CmykPatches, "CMYK"}, "icc", true},
        // The mirror is the PDF's: the stream goes in without its Exif segment.
        Case{"MirroredCmykJpeg",
             "mirrored.jpg",
             "ghostscript/ps_cmyk.icc",
             {CmykPatches, "CMYK"},
             "icc",
             false,
             {},
             false,
             2},
        // Decoded, mirrored and converted to sRGB; the three flat patches make a palette.
        Case{"ArithmeticCmykJpeg",
             "arithmetic.jpg",
             "ghostscript/ps_cmyk.icc",
             {CmykPatches, "CMYK"},
             "index",
             false,
             {},
             true},
        Case{"MirroredArithmeticCmykJpeg",
             "mirrored-arithmetic.jpg",
             "ghostscript/ps_cmyk.icc",
             {CmykPatches, "CMYK"},
             "index",
             false,
             {},
             true,
             2}),
    CaseName());

} // namespace
} // namespace quorrel::test
