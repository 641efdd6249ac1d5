// A PNG file printed whole goes into the PDF as its own image data: the file's compressed rows
// under the Flate filter with PNG predictors, its palette as an indexed colour space. The
// picture still opens through the bundled PNG plug-in; the PDF's pixels are the file's own.
#include "print_program.h"
#include "support/case_name.h"
#include "support/colour_pictures.h"
#include "support/png_chunks.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// Colours at random over a gradient: detail everywhere.
QImage Noise(int width, int height, QImage::Format format) {
    QImage picture(width, height, QImage::Format_RGBX64);
    QRandomGenerator random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromRgba64(quint16(random.generate()),
                                                     quint16(x * 65535 / width),
                                                     quint16(random.generate()), 65535));
    return picture.convertToFormat(format);
}

// A smooth picture at 16 bits a sample: levels that 8 bits do not hold, changing slowly.
QImage Smooth(QImage::Format format) {
    QImage picture(120, 80, QImage::Format_RGBX64);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromRgba64(quint16(x * 65535 / 119 + 37),
                                                     quint16(y * 60000 / 79 + 101),
                                                     quint16((x + y) * 300 + 7), 65535));
    return picture.convertToFormat(format);
}

struct PngCase {
    const char* name;
    std::function<QImage()> picture;
    const char* colour; // as pdfimages lists the image
    int bits;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PngAsItIs : public ::testing::TestWithParam<PngCase> {
  protected:
    void SetUp() override { program.useBundledPlugins(); }
    PrintProgram program;
};

TEST_P(PngAsItIs, PdfHoldsTheFilesOwnPixels) {
    const PngCase& c = GetParam();
    const QString png = program.file(QStringLiteral("picture.png"));
    const QImage picture = c.picture();
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--output"), pdf, QStringLiteral("--paper"),
                     QStringLiteral("A4"), QStringLiteral("--center"), QStringLiteral("--width"),
                     QStringLiteral("100"), QStringLiteral("--keep-ratio"), png});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::vector<QStringList> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 9);
    EXPECT_EQ(images[0][3], QString::number(picture.width()));
    EXPECT_EQ(images[0][5], QString::fromLatin1(c.colour));
    EXPECT_EQ(images[0][7], QString::number(c.bits));
    // The file's compressed rows are in the PDF as they are.
    QFile pngFile(png), pdfFile(pdf);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray data = PngImageBytes(pngFile.readAll());
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(pdfFile.readAll().contains(data));

    const QImage fromFile = QImageReader(png).read();
    if (c.bits == 8) {
        // Read back from the PDF, the pixels are the file's.
        EXPECT_EQ(FirstPdfImage(pdf).convertToFormat(QImage::Format_RGB32),
                  fromFile.convertToFormat(QImage::Format_RGB32));
        return;
    }
    // pdfimages cannot write out 16-bit samples under PNG predictors: the page as poppler
    // renders it shows the file's smooth picture, sampled at pixel centres. The picture is
    // 100 mm wide, centred on the A4 sheet.
    const double mmPerPixel = 100.0 / fromFile.width();
    const double top = (297 - fromFile.height() * mmPerPixel) / 2;
    const QImage page = RenderPdf(pdf, 254); // 10 pixels a millimetre
    for (const QPoint p : {QPoint(5, 5), QPoint(60, 40), QPoint(110, 70), QPoint(115, 10)}) {
        const QColor want = fromFile.pixelColor(p);
        const QColor got = page.pixelColor(int((55 + (p.x() + 0.5) * mmPerPixel) * 10),
                                           int((top + (p.y() + 0.5) * mmPerPixel) * 10));
        EXPECT_NEAR(got.red(), want.red(), 3) << p.x() << "," << p.y();
        EXPECT_NEAR(got.green(), want.green(), 3) << p.x() << "," << p.y();
        EXPECT_NEAR(got.blue(), want.blue(), 3) << p.x() << "," << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngAsItIs,
    ::testing::Values(
        PngCase{"Rgb8", [] { return Noise(300, 200, QImage::Format_RGB32); }, "rgb", 8},
        PngCase{"Rgb16", [] { return Smooth(QImage::Format_RGBX64); }, "rgb", 16},
        PngCase{"Grey8", [] { return Noise(301, 199, QImage::Format_Grayscale8); }, "gray", 8},
        PngCase{"Grey16", [] { return Smooth(QImage::Format_Grayscale16); }, "gray", 16},
        PngCase{"Palette",
                [] { return QuadrantPicture(90, 60).convertToFormat(QImage::Format_Indexed8); },
                "index", 8}),
    CaseName());

// quorrel-print does not decode a PNG that goes into the PDF as it is: the plug-in that
// claims *.png here fails every picture, and the file prints all the same, from its own
// image data; the dry run reports its layout.
TEST(PngAsItIsUndecoded, PrintsThroughAPluginThatCannotDecodeIt) {
    const PrintProgram program;
    const QString folder = program.file(QStringLiteral("png_claimed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FAILING_PNG_PLUGIN), folder + QStringLiteral("/png.spi")));
    program.writeSettings("PluginPlace=1\r\nPluginPath=" + folder.toUtf8());
    const QString png = program.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(Noise(300, 200, QImage::Format_RGB32).save(png, "PNG"));

    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = program.Run({QStringLiteral("--output"), pdf, png});
    ASSERT_EQ(r.status, 0) << r.err;
    QFile pngFile(png), pdfFile(pdf);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.readAll().contains(PngImageBytes(pngFile.readAll())));

    // The dry run lays it out as the same picture decoded natively.
    const PrintProgram::Result dry = program.Run({QStringLiteral("--dry-run"), png});
    ASSERT_EQ(dry.status, 0) << dry.err;
    const QString bmp = program.writePicture(QStringLiteral("picture.bmp"), QSize(300, 200));
    const PrintProgram::Result decoded = program.Run({QStringLiteral("--dry-run"), bmp});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(dry.out, decoded.out);
}

// A PNG that no plug-in claims is not supported, whatever its data.
TEST(PngAsItIsUndecoded, UnclaimedPngIsNotSupported) {
    const PrintProgram program;
    const QString folder = program.file(QStringLiteral("no_plugins"));
    ASSERT_TRUE(QDir().mkpath(folder));
    program.writeSettings("PluginPlace=1\r\nPluginPath=" + folder.toUtf8());
    const QString png = program.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(Noise(30, 20, QImage::Format_RGB32).save(png, "PNG"));
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = program.Run({QStringLiteral("--output"), pdf, png});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("画像「%1」を読み込めません: この形式には対応しておりません。").arg(png)))
        << r.err;
    EXPECT_FALSE(QFile::exists(pdf));
}

struct DamagedCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedPng : public ::testing::TestWithParam<DamagedCase> {};

// A damaged PNG of the kind that goes in as it is is refused as the plug-in refuses it, by
// the print and by the dry run, and nothing is printed.
TEST_P(DamagedPng, IsRefusedAsThePluginRefusesIt) {
    const PrintProgram program;
    program.useBundledPlugins();
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Noise(300, 200, QImage::Format_RGB32).save(&buffer, "PNG"));
    const QString png = program.file(QStringLiteral("damaged.png"));
    QFile out(png);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(GetParam().damage(file));
    out.close();

    const QString message =
        QStringLiteral(
            "画像「%1」を読み込めません: プラグイン「ifpng.spi」が画像を返しませんでした。")
            .arg(png);
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--output"), pdf, png},
          QStringList{QStringLiteral("--dry-run"), QStringLiteral("--output"), pdf, png}}) {
        const PrintProgram::Result r = program.Run(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(u' ');
        EXPECT_TRUE(r.err.contains(message)) << r.err;
        EXPECT_TRUE(r.out.isEmpty()) << r.out;
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPng,
                         ::testing::Values(DamagedCase{"IdatByteFlipped", WithIdatByteFlipped},
                                           DamagedCase{"CutShort",
                                                       [](const QByteArray& png) {
                                                           return png.left(png.size() / 2);
                                                       }},
                                           DamagedCase{"NoEnd", WithoutIend}),
                         CaseName());

// Patches side by side, 32 pixels square, in the given colours (grey ones for a grey format).
QImage Patches(const QList<QColor>& colours, QImage::Format format) {
    QImage picture(32 * int(colours.size()), 32, QImage::Format_RGBX64);
    QPainter painter(&picture);
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(32 * i, 0, 32, 32, colours[i]);
    painter.end();
    return picture.convertToFormat(format);
}

// The same colours as ImageMagick names them.
QStringList RgbPatches() {
    return {QStringLiteral("rgb(220,30,30)"), QStringLiteral("rgb(30,200,40)"),
            QStringLiteral("rgb(40,60,210)"), QStringLiteral("rgb(128,128,128)")};
}

const QList<QColor> RgbColours{QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 60, 210),
                               QColor(128, 128, 128)};
const QList<QColor> GreyColours{QColor(40, 40, 40), QColor(128, 128, 128), QColor(200, 200, 200)};

// A PNG file with a gAMA chunk: patches whose samples are coded with that gamma.
bool WriteGammaPng(const QString& path, const QImage& patches, quint32 gamma100000) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!patches.save(&buffer, "PNG"))
        return false;
    QByteArray value(4, '\0');
    qToBigEndian<quint32>(gamma100000, value.data());
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(WithPngChunk(png, "gAMA", value)) > 0;
}

// The centre colours of the patches as Qt's colour-managed reading of the file shows them in
// sRGB.
std::vector<QRgb> QtReference(const QString& path) {
    QImage picture(path);
    picture.convertToColorSpace(QColorSpace::SRgb);
    std::vector<QRgb> colours;
    for (int x = 16; x < picture.width(); x += 32)
        colours.push_back(picture.convertToFormat(QImage::Format_RGB32).pixel(x, 16));
    return colours;
}

struct ProfiledPngCase {
    const char* name;
    std::function<bool(const QString& path)> write;
    std::function<std::vector<QRgb>(const QString& path)> reference;
    bool asItIs; // or through the pixel path
};

void PrintTo(const ProfiledPngCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfiledPngAsItIs : public ::testing::TestWithParam<ProfiledPngCase> {
  protected:
    void SetUp() override { program.useBundledPlugins(); }
    PrintProgram program;
};

// A PNG with a colour profile (its own, or the one its gAMA chunk stands for) goes into the PDF
// as its own image data with the profile as an /ICCBased colour space; 16-bit samples go
// through the pixel path. Rendered by poppler and by Ghostscript, each patch shows what a
// colour-managed reading of the file shows.
TEST_P(ProfiledPngAsItIs, PdfHoldsTheFilesOwnDataInItsColourSpace) {
    const ProfiledPngCase& c = GetParam();
    const QString png = program.file(QStringLiteral("profiled.png"));
    ASSERT_TRUE(c.write(png));
    const std::vector<QRgb> expected = c.reference(png);
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = program.Run(
        {QStringLiteral("--output"), pdf, QStringLiteral("--paper"), QStringLiteral("A4"),
         QStringLiteral("--left"), QStringLiteral("10"), QStringLiteral("--top"),
         QStringLiteral("10"), QStringLiteral("--width"), QString::number(32 * expected.size()),
         QStringLiteral("--height"), QStringLiteral("32"), png});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::vector<QStringList> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    if (c.asItIs) {
        EXPECT_EQ(images[0].value(5), QStringLiteral("icc"));
    }
    QFile pngFile(png), pdfFile(pdf);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdfFile.readAll();
    EXPECT_EQ(pdfBytes.contains(PngImageBytes(pngFile.readAll())), c.asItIs);
    if (c.asItIs) {
        EXPECT_TRUE(pdfBytes.contains("/ColorSpace [/ICCBased "));
    }

    // 1 mm a pixel, rendered at 5 pixels a millimetre.
    const QImage poppler = RenderPdf(pdf, 127);
    const QImage ghostscript = RenderPdfWithGhostscript(pdf, 127);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QPoint centre((10 + 32 * int(i) + 16) * 5, (10 + 16) * 5);
        EXPECT_TRUE(WithinLevels(poppler.pixel(centre), expected[i], 8)) << "poppler, patch " << i;
        EXPECT_TRUE(WithinLevels(ghostscript.pixel(centre), expected[i], 8))
            << "Ghostscript, patch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfiledPngAsItIs,
    ::testing::Values(
        ProfiledPngCase{
            "ProPhotoProfile",
            [](const QString& path) {
                return WriteProfiledPicture(
                    path, {RgbPatches()}, ShippedProfile("colord/ProPhotoRGB.icc"),
                    {QStringLiteral("-define"), QStringLiteral("png:color-type=2")});
            },
            [](const QString& path) { return ReferencePatchColours(path, {RgbPatches()}); }, true},
        ProfiledPngCase{"RgbGamma",
                        [](const QString& path) {
                            return WriteGammaPng(path, Patches(RgbColours, QImage::Format_RGB888),
                                                 70000);
                        },
                        QtReference, true},
        ProfiledPngCase{"Rgb16Gamma",
                        [](const QString& path) {
                            return WriteGammaPng(path, Patches(RgbColours, QImage::Format_RGBX64),
                                                 45455);
                        },
                        QtReference, false},
        ProfiledPngCase{"Grey8Gamma",
                        [](const QString& path) {
                            return WriteGammaPng(
                                path, Patches(GreyColours, QImage::Format_Grayscale8), 45455);
                        },
                        QtReference, true},
        ProfiledPngCase{"Grey16Gamma",
                        [](const QString& path) {
                            return WriteGammaPng(
                                path, Patches(GreyColours, QImage::Format_Grayscale16), 45455);
                        },
                        QtReference, false}),
    CaseName());

} // namespace
} // namespace quorrel::test
