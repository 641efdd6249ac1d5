// Which JPEG files a PDF can carry as they stand, and the loader keeping a JPEG file's bytes
// with its picture.
#include "platform/pictures/encoded_picture.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_file.h"
#include "support/case_name.h"
#include "support/png_chunks.h"
#include "support/test_pictures.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

const QImage Colour = QuadrantPicture(64, 48);

QByteArray Baseline() {
    return JpegOf(Colour);
}

// The frame header's position (its marker) in a JPEG of Qt's writer.
qsizetype Frame(const QByteArray& jpeg) {
    const qsizetype baseline = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    return baseline >= 0 ? baseline : jpeg.indexOf(QByteArray("\xFF\xC2", 2));
}

QByteArray WithFrameByte(QByteArray jpeg, qsizetype offset, char value) {
    jpeg[Frame(jpeg) + offset] = value;
    return jpeg;
}

// An Adobe segment with the given colour transform right after the start-of-image marker.
QByteArray WithAdobe(const QByteArray& jpeg, char transform) {
    const QByteArray segment = QByteArray("\xFF\xEE\x00\x0E"
                                          "Adobe\x00\x64\x00\x00\x00\x00",
                                          15) +
                               transform;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Without its JFIF segment, and its components named R, G and B.
QByteArray NamedRgbWithoutJfif(QByteArray jpeg) {
    jpeg.remove(2, 2 + qFromBigEndian<quint16>(jpeg.constData() + 4));
    const qsizetype frame = Frame(jpeg);
    for (int c = 0; c < 3; ++c)
        jpeg[frame + 10 + 3 * c] = "RGB"[c];
    return jpeg;
}

struct PdfJpegCase {
    const char* name;
    std::function<QByteArray()> file;
    int components; // 0: not for a PDF as it stands
};

void PrintTo(const PdfJpegCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfReadyJpegTest : public ::testing::TestWithParam<PdfJpegCase> {};

TEST_P(PdfReadyJpegTest, OnlyWhatReadersShowAsTheDecoderDoes) {
    const PdfJpegCase& c = GetParam();
    const QByteArray file = c.file();
    const EncodedPicture jpeg = PdfReadyJpeg(file, QImageIOHandler::TransformationNone);
    EXPECT_EQ(jpeg.isNull(), c.components == 0);
    if (c.components == 0)
        return;
    EXPECT_EQ(jpeg.components, c.components);
    EXPECT_EQ(jpeg.storedSize, QSize(64, 48));
    EXPECT_EQ(jpeg.jpeg, file); // the file as it is
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfReadyJpegTest,
    ::testing::Values(
        PdfJpegCase{"Baseline", Baseline, 3},
        PdfJpegCase{"Progressive", [] { return JpegOf(Colour, true); }, 3},
        PdfJpegCase{"Grey",
                    [] { return JpegOf(Colour.convertToFormat(QImage::Format_Grayscale8)); }, 1},
        PdfJpegCase{"AdobeYCbCr", [] { return WithAdobe(Baseline(), 1); }, 3},
        PdfJpegCase{"AdobeRgb", [] { return WithAdobe(Baseline(), 0); }, 0},
        PdfJpegCase{"NamedRgbWithoutJfif", [] { return NamedRgbWithoutJfif(Baseline()); }, 0},
        PdfJpegCase{"ExtendedSequential", [] { return WithFrameByte(Baseline(), 1, '\xC1'); }, 0},
        PdfJpegCase{"Arithmetic", [] { return WithFrameByte(Baseline(), 1, '\xC9'); }, 0},
        PdfJpegCase{"TwelveBits", [] { return WithFrameByte(Baseline(), 4, 12); }, 0},
        PdfJpegCase{"FourComponents", [] { return WithFrameByte(Baseline(), 9, 4); }, 0},
        PdfJpegCase{"NoFrame", [] { return Baseline().left(Frame(Baseline())); }, 0},
        PdfJpegCase{"NotAJpeg", [] { return QByteArray("GIF89a"); }, 0}),
    CaseName());

// A turned file's stream goes without its Exif segment, so that no reader turns it again.
TEST(PdfReadyJpeg, TurnedFileLosesItsExifSegmentOnly) {
    const QByteArray plain = Baseline();
    const EncodedPicture jpeg =
        PdfReadyJpeg(WithOrientation(plain, 6), QImageIOHandler::TransformationRotate90);
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.jpeg, plain);
    EXPECT_EQ(jpeg.uprightSize(), QSize(48, 64));
}

// The loader keeps a JPEG file's bytes with the picture, with or without a preview first; a
// BMP has none.
TEST(PdfReadyJpeg, LoadedJpegKeepsItsBytes) {
    const QByteArray turned = WithOrientation(Baseline(), 6);
    for (const QSize preview : {QSize(), QSize(10, 10)}) {
        const std::shared_ptr<Picture> picture = LoadPictureData(turned, preview);
        const EncodedPicture& original = picture->EncodedOriginal();
        ASSERT_FALSE(original.isNull());
        EXPECT_EQ(original.storedSize, QSize(64, 48));
        EXPECT_EQ(original.orientation, QImageIOHandler::TransformationRotate90);
        EXPECT_EQ(original.uprightSize(), picture->PixelSize());
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Colour.save(&buffer, "BMP"));
    EXPECT_TRUE(LoadPictureData(bmp)->EncodedOriginal().isNull());
}

// Loaded for a print, without a preview, a JPEG that goes into a PDF as it stands is only
// read up to its header: its size and orientation come from there, and its pixels are left
// undecoded until something asks for them. Any other JPEG, and any other format, is decoded
// at once, so that a picture that cannot be decoded is found while it loads.
struct UndecodedCase {
    const char* name;
    std::function<QByteArray()> file;
    QSize size;         // upright
    bool decodedAtOnce; // the full bitmap is held right after loading
};

void PrintTo(const UndecodedCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadedForPrint : public ::testing::TestWithParam<UndecodedCase> {};

TEST_P(LoadedForPrint, JpegThatGoesInAsItIsIsNotDecoded) {
    const UndecodedCase& c = GetParam();
    const std::shared_ptr<Picture> picture = LoadPictureData(c.file());
    EXPECT_EQ(picture->PixelSize(), c.size);
    EXPECT_EQ(picture->HoldsFullImage(), c.decodedAtOnce);
    // Asked for, the pixels are there, upright.
    EXPECT_EQ(picture->Image().size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadedForPrint,
    ::testing::Values(UndecodedCase{"Baseline", Baseline, QSize(64, 48), false},
                      UndecodedCase{"Turned", [] { return WithOrientation(Baseline(), 6); },
                                    QSize(48, 64), false},
                      UndecodedCase{"AdobeRgb", [] { return WithAdobe(Baseline(), 0); },
                                    QSize(64, 48), true},
                      UndecodedCase{"Bmp",
                                    [] {
                                        QByteArray bmp;
                                        QBuffer buffer(&bmp);
                                        buffer.open(QIODevice::WriteOnly);
                                        Colour.save(&buffer, "BMP");
                                        return bmp;
                                    },
                                    QSize(64, 48), true}),
    CaseName());

QByteArray PngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The image data cut into two IDAT chunks with another chunk between them.
QByteArray IdatApart(const QByteArray& png) {
    const qsizetype idat = FindPngChunk(png, "IDAT");
    const qsizetype length = qFromBigEndian<quint32>(png.constData() + idat);
    const QByteArray data = png.mid(idat + 8, length);
    return png.left(idat) + PngChunk("IDAT", data.left(length / 2)) + PngChunk("tEXt", "a\0b") +
           PngChunk("IDAT", data.mid(length / 2)) + png.mid(idat + 12 + length);
}

// The image data's first byte changed so that it no longer begins a zlib stream, its chunk's
// CRC made anew.
QByteArray NotZlib(const QByteArray& png) {
    const qsizetype idat = FindPngChunk(png, "IDAT");
    const qsizetype length = qFromBigEndian<quint32>(png.constData() + idat);
    QByteArray data = png.mid(idat + 8, length);
    data[0] = char(0x79);
    return png.left(idat) + PngChunk("IDAT", data) + png.mid(idat + 12 + length);
}

using Kind = PngImageData::Kind;
enum class Space { None, Profile, Ignored };

struct PngCase {
    const char* name;
    std::function<QByteArray()> file;
    Kind kind;
    int components; // as it is
    int bits;
    Space colour = Space::None;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfReadyPngTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PdfReadyPngTest, OnlyWhatAReaderShowsAsTheFileHoldsIt) {
    const PngCase& c = GetParam();
    const QByteArray file = c.file();
    const PngImageData data = ReadPngImageData(file);
    EXPECT_EQ(data.kind, c.kind);
    if (c.kind == Kind::AsItIs) {
        EXPECT_EQ(data.colour.profile.isNull(), c.colour != Space::Profile);
        EXPECT_EQ(data.encoded.profile, data.colour.profile);
        EXPECT_EQ(data.colour.ignored.isEmpty(), c.colour != Space::Ignored)
            << data.colour.ignored.toStdString();
    }
    const EncodedPicture png = PdfReadyPng(file);
    EXPECT_EQ(png.isNull(), c.kind != Kind::AsItIs);
    if (c.kind != Kind::AsItIs)
        return;
    EXPECT_TRUE(png.jpeg.isEmpty());
    EXPECT_EQ(png.storedSize, QSize(64, 48));
    EXPECT_EQ(png.components, c.components);
    EXPECT_EQ(png.bits, c.bits);
    EXPECT_TRUE(file.contains(png.flate));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfReadyPngTest,
    ::testing::Values(
        PngCase{"Rgb", [] { return PngOf(Colour); }, Kind::AsItIs, 3, 8},
        PngCase{"Rgb16", [] { return PngOf(Colour.convertToFormat(QImage::Format_RGBX64)); },
                Kind::AsItIs, 3, 16},
        PngCase{"Grey", [] { return PngOf(Colour.convertToFormat(QImage::Format_Grayscale8)); },
                Kind::AsItIs, 1, 8},
        PngCase{"Palette", [] { return PngOf(Colour.convertToFormat(QImage::Format_Indexed8)); },
                Kind::AsItIs, 1, 8},
        PngCase{"Srgb", [] { return WithPngChunk(PngOf(Colour), "sRGB", QByteArray(1, '\0')); },
                Kind::AsItIs, 3, 8},
        PngCase{"WithAlpha", [] { return PngOf(Colour.convertToFormat(QImage::Format_ARGB32)); },
                Kind::Other, 0, 0},
        PngCase{"TransparentColour",
                [] { return WithPngChunk(PngOf(Colour), "tRNS", QByteArray(6, '\0')); },
                Kind::Other, 0, 0},
        PngCase{"Gamma",
                [] { return WithPngChunk(PngOf(Colour), "gAMA", QByteArray("\0\0\xB1\x8F", 4)); },
                Kind::AsItIs, 3, 8, Space::Profile},
        PngCase{"GreyWithGamma",
                [] {
                    return WithPngChunk(PngOf(Colour.convertToFormat(QImage::Format_Grayscale8)),
                                        "gAMA", QByteArray("\0\0\xB1\x8F", 4));
                },
                Kind::AsItIs, 1, 8, Space::Profile},
        PngCase{"Profile",
                [] { return WithPngChunk(PngOf(Colour), "iCCP", IccChunk(GammaIcc(false))); },
                Kind::AsItIs, 3, 8, Space::Profile},
        // libpng refuses a grey profile for a colour picture: no colour information is left.
        PngCase{"GreyProfileForColour",
                [] { return WithPngChunk(PngOf(Colour), "iCCP", IccChunk(GammaIcc(true))); },
                Kind::AsItIs, 3, 8, Space::None},
        PngCase{"ProfileLittleCmsCannotUse",
                [] { return WithPngChunk(PngOf(Colour), "iCCP", IccChunk(DamagedIcc())); },
                Kind::AsItIs, 3, 8, Space::Ignored},
        // A palette with a profile takes the pixel path.
        PngCase{"PaletteWithGamma",
                [] {
                    return WithPngChunk(PngOf(Colour.convertToFormat(QImage::Format_Indexed8)),
                                        "gAMA", QByteArray("\0\0\xB1\x8F", 4));
                },
                Kind::Other, 0, 0},
        PngCase{"UnknownCriticalChunk", [] { return WithPngChunk(PngOf(Colour), "QUUX", "data"); },
                Kind::Other, 0, 0},
        PngCase{"Interlaced", [] { return MarkedInterlaced(PngOf(Colour)); }, Kind::Other, 0, 0},
        // Damage that only a decoder of an interlaced file judges.
        PngCase{"InterlacedWithIdatByteFlipped",
                [] { return WithIdatByteFlipped(MarkedInterlaced(PngOf(Colour))); }, Kind::Other, 0,
                0},
        PngCase{"ImageDataApart", [] { return IdatApart(PngOf(Colour)); }, Kind::Damaged, 0, 0},
        PngCase{"Truncated", [] { return PngOf(Colour).chopped(20); }, Kind::Damaged, 0, 0},
        PngCase{"IdatByteFlipped", [] { return WithIdatByteFlipped(PngOf(Colour)); }, Kind::Damaged,
                0, 0},
        PngCase{"HeaderCrcWrong",
                [] {
                    QByteArray png = PngOf(Colour);
                    png[8 + 8 + 13] = char(~png[8 + 8 + 13]);
                    return png;
                },
                Kind::Damaged, 0, 0},
        PngCase{"NoEnd", [] { return WithoutIend(PngOf(Colour)); }, Kind::Damaged, 0, 0},
        PngCase{"ImageDataNotZlib", [] { return NotZlib(PngOf(Colour)); }, Kind::Damaged, 0, 0},
        PngCase{"ChunkPastTheEnd",
                [] {
                    QByteArray png = PngOf(Colour);
                    const qsizetype idat = FindPngChunk(png, "IDAT");
                    qToBigEndian<quint32>(quint32(png.size()), png.data() + idat);
                    return png;
                },
                Kind::Damaged, 0, 0},
        PngCase{"HeaderNotFirst",
                [] {
                    const QByteArray png = PngOf(Colour);
                    return png.left(8) + PngChunk("tEXt", "a\0b") + png.mid(8);
                },
                Kind::Damaged, 0, 0},
        PngCase{"NotAPng", Baseline, Kind::Other, 0, 0}),
    CaseName());

} // namespace
} // namespace quorrel::test
