// The TIFF plug-in on the kinds of file that it meets: every orientation tag, as ImageMagick's
// convert -auto-orient shows the file.
#include "bundled_plugin_calls.h"
#include "support/bounded_wait.h"
#include "tiff_fixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel::test;

namespace {

// Stored rows of varied colours, no two pixels alike, so that a turn or a mirror shows.
QImage StoredPixels(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) % 7 * 36));
    return image;
}

// The picture that ImageMagick shows for the file, upright by its orientation tag.
QImage AutoOriented(const QString& path, const QString& png) {
    QProcess convert;
    convert.start(QStringLiteral("convert"), {path, QStringLiteral("-auto-orient"), png});
    if (!FinishWithin(convert, 60000) || convert.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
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

struct OrientationCase {
    std::uint16_t orientation;
    std::uint32_t tileSize; // 0: one row a strip
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << "orientation " << c.orientation << ", tiles of " << c.tileSize;
}

class TiffOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(TiffOrientation, ComesOutAsImageMagickShowsIt) {
    const OrientationCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("turned.tif"));
    // Taller than one band of the plug-in's reading, and not square.
    const QImage stored = StoredPixels(37, 150);
    ASSERT_EQ(WriteStoredRgbTiff(QFile::encodeName(path).constData(), stored.constBits(),
                                 stored.width(), stored.height(), c.orientation, c.tileSize),
              0);
    const QImage want = AutoOriented(path, dir.filePath(QStringLiteral("upright.png")));
    ASSERT_FALSE(want.isNull());

    Decoded d;
    Decode("iftiff.spi", path, d);
    ASSERT_EQ(d.result, 0);
    const QImage got = PictureOf(d);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(FirstDifference(got, want), "");
}

INSTANTIATE_TEST_SUITE_P(Tags, TiffOrientation,
                         ::testing::Values(OrientationCase{1, 0}, OrientationCase{2, 0},
                                           OrientationCase{3, 0}, OrientationCase{4, 0},
                                           OrientationCase{5, 0}, OrientationCase{6, 0},
                                           OrientationCase{7, 0}, OrientationCase{8, 0},
                                           OrientationCase{5, 16}, OrientationCase{6, 16},
                                           OrientationCase{7, 16}, OrientationCase{8, 16}),
                         [](const auto& row) {
                             return "Orientation" + std::to_string(row.param.orientation) +
                                    (row.param.tileSize ? "Tiled" : "Strips");
                         });

} // namespace
