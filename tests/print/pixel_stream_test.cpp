// A picture's pixels in the PDF: the smallest exact form (grey, a palette of few bits, RGB),
// read back by the poppler tools pixel for pixel; and the stream itself, compressed in bands
// on several threads, inflated by zlib (which checks its Adler-32 sum) and unfiltered row by
// row to the very pixels.
#include "platform/printing/pdf_document.h"
#include "platform/printing/pixel_stream.h"
#include "support/case_name.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include <tuple>
#include <zlib.h>

namespace quorrel::test {
namespace {

// Colours at random, from `count` of them (0: any colour).
QImage Random(int width, int height, int count, bool grey = false) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(grey ? qRgb(i * 255 / std::max(1, count - 1),
                                   i * 255 / std::max(1, count - 1),
                                   i * 255 / std::max(1, count - 1))
                            : QRgb(random.generate()) | 0xFF000000u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QRgb c = count ? colours[int(random.bounded(count))] : QRgb(random.generate());
            if (grey && !count)
                c = qRgb(qRed(c), qRed(c), qRed(c));
            picture.setPixel(x, y, c);
        }
    return picture;
}

// Half transparent over its right half, with an opaque stripe.
QImage HalfTransparent() {
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 30, 60, 255));
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(15, 0, 15, 20, QColor(0, 0, 255, 128));
    painter.fillRect(0, 8, 30, 4, QColor(0, 160, 0));
    return picture;
}

// The picture as it lies on white paper.
QImage OnWhite(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    return flat.convertToFormat(QImage::Format_RGB32);
}

struct FormCase {
    const char* name;
    std::function<QImage()> picture;
    const char* colour; // as pdfimages lists it
    int bits;           // a sample
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class PixelFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(PixelFormTest, SmallestExactForm) {
    const FormCase& c = GetParam();
    const QImage picture = c.picture();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(file, QStringLiteral("pixels")));
    // One pixel a point, 10 points from the page's corner.
    ASSERT_TRUE(pdf.BeginPage(QSizeF(picture.size() + QSize(20, 20)), 72));
    ASSERT_TRUE(pdf.DrawImage(QRectF(QPointF(10, 10), QSizeF(picture.size())), picture,
                              QRectF(picture.rect()), false));
    ASSERT_TRUE(pdf.Finish());

    const std::vector<QStringList> images = PdfImages(file);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 8);
    EXPECT_EQ(images[0][5], QString::fromLatin1(c.colour));
    EXPECT_EQ(images[0][7], QString::number(c.bits));
    EXPECT_EQ(FirstPdfImage(file).convertToFormat(QImage::Format_RGB32), OnWhite(picture));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PixelFormTest,
    ::testing::Values(FormCase{"Photo", [] { return Random(64, 48, 0); }, "rgb", 8},
                      // Rows enough for several bands, each compressed on its own.
                      FormCase{"PhotoOfManyBands", [] { return Random(1200, 800, 0); }, "rgb", 8},
                      FormCase{"GreyScan", [] { return Random(64, 48, 0, true); }, "gray", 8},
                      FormCase{"BlackAndWhite", [] { return Random(61, 9, 2, true); }, "index", 1},
                      FormCase{"FourColours", [] { return QuadrantPicture(40, 30); }, "index", 2},
                      FormCase{"TenColoursOddWidth", [] { return Random(13, 7, 10); }, "index", 4},
                      FormCase{"PaletteOf200", [] { return Random(50, 40, 200); }, "index", 8},
                      FormCase{"HalfTransparent", HalfTransparent, "index", 2}),
    CaseName());

// The stream undone by hand: zlib's inflate (which refuses a wrong Adler-32 sum), then each
// row's PNG filter, gives the picture's RGB bytes again.
// Random colours, with flat stripes across them or not: bands of noise and bands of flat
// colour are compressed in different ways, and every way must join the others.
QImage StreamPicture(bool stripes) {
    QImage picture = Random(1000, 1500, 0); // about 4.5 MB of rows: several bands
    if (stripes) {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 1000, 400, QColor(200, 120, 40));
        painter.fillRect(0, 700, 1000, 450, Qt::white);
    }
    return picture;
}

// The picture at the screen's depth (the window's), or in 8-bit RGB (a print's plug-in picture),
// whose rows are filtered where they lie.
class PixelStreamOf : public ::testing::TestWithParam<std::tuple<bool, QImage::Format>> {};

TEST_P(PixelStreamOf, BandsJoinIntoOneValidZlibStream) {
    const QImage picture =
        StreamPicture(std::get<0>(GetParam())).convertToFormat(std::get<1>(GetParam()));
    const QRect area(3, 5, 990, 1490);
    const PixelForm form = ChoosePixelForm(picture, area);
    ASSERT_EQ(form.kind, PixelForm::Kind::Rgb);
    QByteArray stream;
    ASSERT_TRUE(DeflatePixels(picture, area, form, [&stream](QByteArrayView bytes) {
        stream.append(bytes);
        return true;
    }));

    const qsizetype rowBytes = qsizetype(area.width()) * 3;
    QByteArray rows((rowBytes + 1) * area.height(), Qt::Uninitialized);
    uLongf length = uLongf(rows.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                         reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
              Z_OK);
    ASSERT_EQ(qsizetype(length), rows.size());

    const auto size = static_cast<std::size_t>(rowBytes);
    std::vector<uchar> prior(size, 0), row(size);
    const QImage expected = picture.copy(area).convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < area.height(); ++y) {
        const auto* f = reinterpret_cast<const uchar*>(rows.constData()) + y * (rowBytes + 1);
        ASSERT_LE(f[0], 2) << "row " << y; // None, Sub or Up
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const uchar left = i >= 3 ? row[std::size_t(i - 3)] : 0;
            const uchar predictor = f[0] == 1 ? left : f[0] == 2 ? prior[std::size_t(i)] : 0;
            row[std::size_t(i)] = uchar(f[i + 1] + predictor);
        }
        ASSERT_EQ(0, std::memcmp(row.data(), expected.constScanLine(y), std::size_t(rowBytes)))
            << "row " << y;
        prior = row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PixelStreamOf,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(QImage::Format_RGB32, QImage::Format_RGB888)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param) ? "NoiseWithFlatStripes" : "Noise") +
               (std::get<1>(row.param) == QImage::Format_RGB888 ? "InRgb24" : "");
    });

// A sink that stops the stream stops it at once, and the writer says so.
TEST(PixelStream, StoppedSinkFails) {
    const QImage picture = Random(600, 600, 0);
    int calls = 0;
    EXPECT_FALSE(DeflatePixels(picture, picture.rect(), PixelForm(), [&calls](QByteArrayView) {
        ++calls;
        return calls < 2;
    }));
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace quorrel::test
