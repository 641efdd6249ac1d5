// A JPEG's pixels as libjpeg decodes them at one of its own scales, and its orientation tag,
// read without Qt's image plug-ins: the tag means what Qt's reader takes it to mean, the scale is
// the smallest that still covers the size asked for, and a file libjpeg cannot read gives none.
#include "platform/pictures/jpeg_pixels.h"
#include "support/case_name.h"
#include "support/test_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// A JPEG with an Exif segment in Motorola byte order whose first IFD holds another entry and
// whose orientation tag is in the second IFD.
QByteArray WithBigEndianOrientationInIfd1(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    const auto u16 = [&tiff](quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        tiff.append(b, 2);
    };
    const auto u32 = [&tiff](quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        tiff.append(b, 4);
    };
    // IFD0: one entry (an image width), then the offset of IFD1 (8 + 2 + 12 + 4 = 26).
    u16(1);
    u16(0x0100), u16(3), u32(1), u16(640), u16(0);
    u32(26);
    // IFD1: the orientation.
    u16(1);
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u32(0);
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    char length[2];
    qToBigEndian<quint16>(quint16(app1.size() + 2), length);
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + QByteArray(length, 2) + app1 + jpeg.mid(2);
}

QImageIOHandler::Transformations QtOrientation(QByteArray jpeg) {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.transformation();
}

struct TagCase {
    const char* name;
    QByteArray (*make)(const QByteArray& jpeg, quint16 tag);
    quint16 tag;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name << c.tag;
}

class JpegOrientationTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(JpegOrientationTag, MeansWhatQtsReaderTakesItToMean) {
    const QByteArray jpeg =
        GetParam().make(test::JpegOf(test::QuadrantPicture(64, 48)), GetParam().tag);
    EXPECT_EQ(JpegOrientation(jpeg), QtOrientation(jpeg));
}

std::vector<TagCase> Tags() {
    std::vector<TagCase> tags;
    for (quint16 tag = 0; tag <= 9; ++tag) {
        tags.push_back({"Intel", test::WithOrientation, tag});
        tags.push_back({"MotorolaInIfd1", WithBigEndianOrientationInIfd1, tag});
    }
    tags.push_back({"NoExif", [](const QByteArray& jpeg, quint16) { return jpeg; }, 0});
    return tags;
}

INSTANTIATE_TEST_SUITE_P(Tags, JpegOrientationTag, ::testing::ValuesIn(Tags()),
                         [](const auto& row) {
                             return std::string(row.param.name) + std::to_string(row.param.tag);
                         });

struct ScaleCase {
    const char* name;
    QSize cover;
    QSize decoded;
};

class JpegScale : public ::testing::TestWithParam<ScaleCase> {};

// A 1600 x 1200 picture: the eighths of its size that libjpeg decodes at.
TEST_P(JpegScale, IsTheSmallestEighthThatCoversTheSize) {
    const QByteArray jpeg = test::JpegOf(test::QuadrantPicture(1600, 1200));
    const JpegPixels pixels = DecodeJpegPixels(jpeg, GetParam().cover);
    EXPECT_FALSE(pixels.inks);
    EXPECT_EQ(pixels.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(pixels.image.size(), GetParam().decoded);
    // The red quadrant where it is, and every pixel opaque.
    const QImage& image = pixels.image;
    const QRgb red = image.pixel(image.width() / 4, image.height() / 4);
    EXPECT_TRUE(qRed(red) > 240 && qGreen(red) < 16 && qBlue(red) < 16) << std::hex << red;
    int clear = 0; // pixels whose fourth byte, which RGB32 keeps at 0xFF, is not
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            clear += image.constScanLine(y)[4 * x + 3] != 0xFF;
    EXPECT_EQ(clear, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, JpegScale,
    ::testing::Values(ScaleCase{"OneEighth", {200, 150}, {200, 150}},
                      ScaleCase{"OnePixelMoreTakesTwoEighths", {201, 150}, {400, 300}},
                      ScaleCase{"TallerThanWideCoversBoth", {100, 420}, {600, 450}},
                      ScaleCase{"SevenEighths", {1400, 1}, {1400, 1050}},
                      ScaleCase{"LargerThanThePictureIsItsFullSize", {3000, 3000}, {1600, 1200}},
                      ScaleCase{"NoSizeIsTheFullSize", {}, {1600, 1200}}),
    CaseName());

// Bytes that arrive `piece` at a time, each wait for more bringing the next piece, and no more
// than `total` of them.
class BytesInPieces final : public ArrivingBytes {
  public:
    BytesInPieces(const QByteArray& file, qsizetype piece, qsizetype total)
        : m_file(file), m_piece(piece), m_total(std::min(total, file.size())) {}
    const char* data() const override { return m_file.constData(); }
    qsizetype WaitBeyond(qsizetype count) override {
        if (m_arrived <= count)
            m_arrived = std::min(m_total, count + m_piece);
        ++waits;
        return m_arrived;
    }
    int waits = 0;

  private:
    QByteArray m_file;
    qsizetype m_piece, m_total, m_arrived = 0;
};

struct ArrivalCase {
    const char* name;
    QByteArray (*make)();
    qsizetype piece;
    double share; // of the file that arrives at all
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegPixelsArriving : public ::testing::TestWithParam<ArrivalCase> {};

// Read as they arrive, however they arrive, the bytes give the pixels the same bytes in memory
// give; when fewer arrive than the file has, those of the bytes that did.
TEST_P(JpegPixelsArriving, AreThePixelsOfTheBytesInMemory) {
    const ArrivalCase& c = GetParam();
    const QByteArray file = c.make();
    const qsizetype total = qsizetype(double(file.size()) * c.share);
    BytesInPieces arriving(file, c.piece, total);
    const QSize cover(300, 200);
    const JpegPixels early = DecodeJpegPixels(arriving, cover);
    const JpegPixels whole = DecodeJpegPixels(file.left(total), cover);
    ASSERT_FALSE(whole.image.isNull());
    EXPECT_EQ(early.image, whole.image);
    EXPECT_EQ(early.inks, whole.inks);
    EXPECT_GE(arriving.waits, int(total / c.piece));
}

QByteArray Quadrants() {
    return test::JpegOf(test::QuadrantPicture(1000, 700));
}
QByteArray ProgressiveQuadrants() {
    return test::JpegOf(test::QuadrantPicture(1000, 700), true);
}
QByteArray Grey() {
    QImage grey(900, 600, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar((x / 3 + y / 5) & 255);
    return test::JpegOf(grey);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, JpegPixelsArriving,
    ::testing::Values(ArrivalCase{"BaselineByteByByte", Quadrants, 1, 1.0},
                      ArrivalCase{"BaselineInPages", Quadrants, 4096, 1.0},
                      ArrivalCase{"BaselineAtOnce", Quadrants, 1 << 30, 1.0},
                      ArrivalCase{"ProgressiveInPages", ProgressiveQuadrants, 4096, 1.0},
                      ArrivalCase{"GreyInOddPieces", Grey, 777, 1.0},
                      ArrivalCase{"BaselineCutShort", Quadrants, 4096, 0.6},
                      ArrivalCase{"ProgressiveCutShort", ProgressiveQuadrants, 999, 0.7}),
    CaseName());

TEST(JpegPixelsOf, WhatLibjpegCannotReadAreNone) {
    const QByteArray jpeg = test::JpegOf(test::QuadrantPicture(64, 48));
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("BM not a jpeg"), jpeg.left(jpeg.indexOf("\xFF\xC0"))}) {
        EXPECT_TRUE(DecodeJpegPixels(bad, QSize(8, 8)).image.isNull());
        EXPECT_TRUE(ReadJpegHeader(bad).stored.isEmpty());
    }
    EXPECT_EQ(ReadJpegHeader(jpeg).stored, QSize(64, 48));
    EXPECT_EQ(ReadJpegHeader(jpeg).components, 3);
}

} // namespace
