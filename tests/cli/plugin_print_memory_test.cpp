// A picture that a plug-in decodes prints in little more memory than the picture itself takes
// at 3 bytes a pixel: the plug-in's bitmap is made into an 8-bit RGB picture band by band, given
// back behind the reading, and the PDF's rows are deflated straight from the picture, a few
// bands at a time.
#include "print_program.h"
#include "support/sanitizer.h"

#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstdint>

namespace quorrel::test {
namespace {

// An uncompressed TIFF of colours at random (the PDF can hardly compress them): what the
// TIFF plug-in decodes into a 24-bit bitmap.
QString WriteNoiseTiff(const PrintProgram& program, const QString& name, QSize size) {
    QImage picture(size, QImage::Format_RGB888);
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (qsizetype i = 0; i < qsizetype(size.width()) * 3 / 4; ++i)
            row[i] = random.generate();
    }
    const QString path = program.file(name);
    QImageWriter writer(path, "tiff");
    EXPECT_TRUE(writer.write(picture)) << writer.errorString();
    return path;
}

// 6000 x 4000 pixels: 68.7 MiB at 3 bytes a pixel, 91.6 MiB at the screen's 4. The largest
// process of the print (the program; the plug-in's host holds the bitmap alone) grows beyond
// what it takes for a small picture of the same kind by less than 1.25 times the picture at 3
// bytes a pixel: the picture, and the bands in the making on up to 8 cores.
TEST(PluginPicturePrint, PeakStaysNearThePictureAtThreeBytesAPixel) {
#ifdef QUORREL_TEST_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory and quarantine make resident sizes meaningless";
#endif
    PrintProgram program;
    program.useBundledPlugins();
    const QSize size(6000, 4000);
    const QString small = WriteNoiseTiff(program, QStringLiteral("small.tif"), QSize(60, 40));
    const QString large = WriteNoiseTiff(program, QStringLiteral("large.tif"), size);
    const auto print = [&program](const QString& picture, std::int64_t& peak) {
        const PrintProgram::Result run = program.RunMeasuringPeak(
            QStringList{QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("--fill"),
                        QStringLiteral("--center"), QStringLiteral("--output"),
                        picture + QStringLiteral(".pdf"), picture},
            peak);
        EXPECT_EQ(run.status, 0) << run.err;
    };
    std::int64_t base = 0, peak = 0;
    print(small, base);
    print(large, peak);
    ASSERT_GT(base, 0);
    const std::int64_t picture = std::int64_t{size.width()} * size.height() * 3;
    EXPECT_LT(peak - base, picture * 125 / 100)
        << "the print's peak grew by " << (peak - base) / 1048576 << " MiB for a picture of "
        << picture / 1048576 << " MiB at 3 bytes a pixel";
}

} // namespace
} // namespace quorrel::test
