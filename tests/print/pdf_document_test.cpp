// The PDF writer on its own, its output read back by the poppler tools: pictures placed at the
// rectangle given, mirrored and cut as asked, smoothed only when asked; a JPEG file's picture
// carried as its own stream and turned upright as the decoder turns it.
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_file.h"
#include "platform/printing/pdf_document.h"
#include "support/case_name.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace quorrel::test {
namespace {

constexpr double Dpi = 1200;
constexpr double Tolerance = 0.1; // mm

// Device pixels of millimetres at the page's resolution.
double Pixels(double mm) {
    return mm / 25.4 * Dpi;
}

// A page of 60 x 50 mm in points.
const QSizeF PagePoints(60 / 25.4 * 72, 50 / 25.4 * 72);

struct DrawCase {
    const char* name;
    QRectF source;         // of the 40 x 30 quadrant picture
    bool mirrorX, mirrorY; // the destination's extents negative
    bool smooth;
    int imageWidth;      // of the image in the file
    QRgb tl, tr, bl, br; // the corners on paper
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255),
               Yellow = qRgb(255, 255, 0);

const DrawCase DrawCases[] = {
    {"Whole", QRectF(0, 0, 40, 30), false, false, false, 40, Red, Green, Blue, Yellow},
    {"MirroredBothWays", QRectF(0, 0, 40, 30), true, true, true, 40, Yellow, Blue, Green, Red},
    {"MirroredSideways", QRectF(0, 0, 40, 30), true, false, false, 40, Green, Red, Yellow, Blue},
    // Half a pixel in from the left: whole pixels in the file, cut to the rectangle on paper.
    {"PartOfThePicture", QRectF(10.5, 0, 20, 30), false, false, false, 21, Red, Green, Blue,
     Yellow},
};

class PdfDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PdfDrawTest, PictureLiesAtTheRectangle) {
    const DrawCase& c = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(file, QStringLiteral("page")));
    ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
    // 10 mm from the left, 12.5 mm from the top, 30 x 20 mm.
    QRectF destination(Pixels(10), Pixels(12.5), Pixels(30), Pixels(20));
    if (c.mirrorX)
        destination = QRectF(destination.right(), destination.top(), -destination.width(),
                             destination.height());
    if (c.mirrorY)
        destination = QRectF(destination.left(), destination.bottom(), destination.width(),
                             -destination.height());
    ASSERT_TRUE(pdf.DrawImage(destination, QuadrantPicture(40, 30), c.source, c.smooth));
    ASSERT_TRUE(pdf.Finish());

    const QImage page = RenderPdf(file);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() * 25.4 / 600, 60, 0.5);
    const Placement p = Measure(page);
    EXPECT_NEAR(p.mm.left(), 10, Tolerance);
    EXPECT_NEAR(p.mm.top(), 12.5, Tolerance);
    EXPECT_NEAR(p.mm.width(), 30, Tolerance);
    EXPECT_NEAR(p.mm.height(), 20, Tolerance);
    EXPECT_TRUE(NearColour(p.topLeft, c.tl));
    EXPECT_TRUE(NearColour(p.topRight, c.tr));
    EXPECT_TRUE(NearColour(p.bottomLeft, c.bl));
    EXPECT_TRUE(NearColour(p.bottomRight, c.br));

    const std::vector<QStringList> images = PdfImages(file);
    ASSERT_EQ(images.size(), 1u);
    // page num type width height color comp bpc enc interp ...
    ASSERT_GE(images[0].size(), 10);
    EXPECT_EQ(images[0][3], QString::number(c.imageWidth));
    EXPECT_EQ(images[0][4], QStringLiteral("30"));
    EXPECT_EQ(images[0][9], c.smooth ? QStringLiteral("yes") : QStringLiteral("no"));
}

INSTANTIATE_TEST_SUITE_P(Draws, PdfDrawTest, ::testing::ValuesIn(DrawCases), CaseName());

class PdfJpegOrientationTest : public ::testing::TestWithParam<int> {};

// Each of the eight orientation tags: the stream as the file stores it, the picture on paper
// as the decoder shows it, its corners where the decoder puts them.
TEST_P(PdfJpegOrientationTest, UprightAsTheDecoderTurnsIt) {
    const std::shared_ptr<Picture> picture =
        LoadPictureData(WithOrientation(JpegOf(QuadrantPicture(40, 30)), quint16(GetParam())));
    const EncodedPicture& original = picture->EncodedOriginal();
    ASSERT_FALSE(original.isNull());
    const QImage& upright = picture->Image();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(file, QStringLiteral("page")));
    ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
    ASSERT_TRUE(
        pdf.DrawJpeg(QRectF(Pixels(10), Pixels(12.5), Pixels(30), Pixels(30)), original, false));
    ASSERT_TRUE(pdf.Finish());

    const Placement p = Measure(RenderPdf(file));
    EXPECT_NEAR(p.mm.left(), 10, Tolerance);
    EXPECT_NEAR(p.mm.top(), 12.5, Tolerance);
    EXPECT_NEAR(p.mm.width(), 30, Tolerance);
    EXPECT_NEAR(p.mm.height(), 30, Tolerance);
    const int right = upright.width() - 2, bottom = upright.height() - 2;
    EXPECT_TRUE(NearColour(p.topLeft, upright.pixel(1, 1)));
    EXPECT_TRUE(NearColour(p.topRight, upright.pixel(right, 1)));
    EXPECT_TRUE(NearColour(p.bottomLeft, upright.pixel(1, bottom)));
    EXPECT_TRUE(NearColour(p.bottomRight, upright.pixel(right, bottom)));

    const std::vector<QStringList> images = PdfImages(file);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 9);
    EXPECT_EQ(images[0][3], QStringLiteral("40"));
    EXPECT_EQ(images[0][4], QStringLiteral("30"));
    EXPECT_EQ(images[0][8], QStringLiteral("jpeg"));
}

INSTANTIATE_TEST_SUITE_P(Tags, PdfJpegOrientationTest, ::testing::Range(1, 9),
                         [](const auto& param) { return NumberedName("Tag", param.param); });

// Nothing is drawn outside a page, from outside the picture or into an empty rectangle.
TEST(PdfDocumentTest, UndrawableRequestsFail) {
    QTemporaryDir folder;
    PdfDocument pdf("Quorrel test");
    const QImage picture = QuadrantPicture(40, 30);
    const QRectF whole(0, 0, 40, 30), destination(0, 0, 100, 100);
    EXPECT_FALSE(pdf.DrawImage(destination, picture, whole, false)); // not open
    ASSERT_TRUE(pdf.Open(folder.filePath(QStringLiteral("page.pdf")), QString()));
    EXPECT_FALSE(pdf.DrawImage(destination, picture, whole, false)); // no page
    ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
    EXPECT_FALSE(pdf.DrawImage(destination, picture, QRectF(30, 0, 20, 30), false));
    EXPECT_FALSE(pdf.DrawImage(QRectF(0, 0, 0, 100), picture, whole, false));
    EXPECT_FALSE(pdf.DrawImage(destination, QImage(), whole, false));
    EXPECT_TRUE(pdf.DrawImage(destination, picture, whole, false));
    EXPECT_TRUE(pdf.Finish());
    EXPECT_EQ(PdfPages(folder.filePath(QStringLiteral("page.pdf"))), 1);
}

// Requests with a number that no PDF reader takes are refused, and leave nothing of theirs in
// the file: the document finished after them is whole and holds only the good picture.
struct NonFiniteCase {
    const char* name;
    QRectF destination; // device pixels
    QRectF source;      // of the 40 x 30 picture
    bool jpeg;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const NonFiniteCase NonFiniteCases[] = {
    {"NanLeft", QRectF(NaN, 0, 100, 100), QRectF(0, 0, 40, 30), false},
    {"InfiniteWidth", QRectF(0, 0, Inf, 100), QRectF(0, 0, 40, 30), false},
    {"NanSource", QRectF(0, 0, 100, 100), QRectF(0, 0, NaN, 30), false},
    // Finite numbers whose stretch overflows to infinity.
    {"OverflowingStretch", QRectF(0, 0, 1e308, 100), QRectF(0, 0, 1e-300, 30), false},
    {"JpegNanTop", QRectF(0, NaN, 100, 100), QRectF(), true},
    {"JpegInfiniteHeight", QRectF(0, 0, 100, -Inf), QRectF(), true},
};

class PdfNonFiniteTest : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(PdfNonFiniteTest, RefusedAndLeavesAWholeDocument) {
    const NonFiniteCase& c = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    const QImage picture = QuadrantPicture(40, 30);
    const std::shared_ptr<Picture> jpeg = LoadPictureData(JpegOf(picture));
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(file, QStringLiteral("page")));
    ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
    if (c.jpeg)
        EXPECT_FALSE(pdf.DrawJpeg(c.destination, jpeg->EncodedOriginal(), false));
    else
        EXPECT_FALSE(pdf.DrawImage(c.destination, picture, c.source, false));
    ASSERT_TRUE(pdf.DrawImage(QRectF(Pixels(10), Pixels(12.5), Pixels(30), Pixels(20)), picture,
                              QRectF(0, 0, 40, 30), false));
    ASSERT_TRUE(pdf.Finish());

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_FALSE(bytes.contains("nan")) << c.name;
    EXPECT_FALSE(bytes.contains("inf")) << c.name;
    EXPECT_EQ(PdfImages(file).size(), 1u);
    const Placement p = Measure(RenderPdf(file));
    EXPECT_NEAR(p.mm.left(), 10, Tolerance);
    EXPECT_NEAR(p.mm.width(), 30, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Numbers, PdfNonFiniteTest, ::testing::ValuesIn(NonFiniteCases),
                         CaseName());

// A page whose size or resolution is not a finite number is refused.
TEST(PdfDocumentTest, NonFinitePageIsRefused) {
    QTemporaryDir folder;
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(folder.filePath(QStringLiteral("page.pdf")), QString()));
    EXPECT_FALSE(pdf.BeginPage(QSizeF(NaN, 100), Dpi));
    EXPECT_FALSE(pdf.BeginPage(QSizeF(100, Inf), Dpi));
    EXPECT_FALSE(pdf.BeginPage(PagePoints, Inf));
    EXPECT_FALSE(pdf.BeginPage(PagePoints, NaN));
}

// A second Open() while a document is being written is an error: it neither creates the
// second file nor touches the first, which is finished whole with its picture.
TEST(PdfDocumentTest, SecondOpenIsRefused) {
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.pdf"));
    const QString second = folder.filePath(QStringLiteral("second.pdf"));
    PdfDocument pdf("Quorrel test");
    ASSERT_TRUE(pdf.Open(first, QStringLiteral("first")));
    ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
    ASSERT_TRUE(pdf.DrawImage(QRectF(Pixels(10), Pixels(12.5), Pixels(30), Pixels(20)),
                              QuadrantPicture(40, 30), QRectF(0, 0, 40, 30), false));
    EXPECT_FALSE(pdf.Open(second, QStringLiteral("second")));
    EXPECT_FALSE(QFile::exists(second));
    ASSERT_TRUE(pdf.Finish());
    EXPECT_EQ(PdfTitle(first), QStringLiteral("first"));
    EXPECT_NEAR(Measure(RenderPdf(first)).mm.left(), 10, Tolerance);
}

// A document over a file that is there leaves that file as it was until the document is
// finished whole: dropped half-way it is untouched, finished it is replaced.
TEST(PdfDocumentTest, TheFileThereStaysUntilTheNewOneIsWhole) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    const QByteArray earlier = "%PDF-1.4 an earlier print";
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(earlier), earlier.size());
    }
    const auto read = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool finish : {false, true}) {
        PdfDocument pdf("Quorrel test");
        ASSERT_TRUE(pdf.Open(file, QStringLiteral("page")));
        ASSERT_TRUE(pdf.BeginPage(PagePoints, Dpi));
        ASSERT_TRUE(pdf.DrawImage(QRectF(0, 0, 100, 100), QuadrantPicture(40, 30),
                                  QRectF(0, 0, 40, 30), false));
        EXPECT_EQ(read(), earlier);
        if (!finish) {
            pdf.Discard();
            EXPECT_EQ(read(), earlier);
        } else {
            ASSERT_TRUE(pdf.Finish());
            EXPECT_EQ(PdfPages(file), 1);
        }
    }
    // Nothing of the document's own is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.pdf")});
}

} // namespace
} // namespace quorrel::test
