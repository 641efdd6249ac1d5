// The colour profile a picture carries: read from a bitmap's version 5 header with every offset
// and size checked against its block, from a JPEG file's APP2 segments put together, and
// ignored (the picture is sRGB) whenever it cannot be trusted.
#include "platform/pictures/colour_profile.h"
#include "platform/pictures/dib.h"
#include "platform/pictures/encoded_picture.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_file.h"
#include "support/case_name.h"
#include "support/png_chunks.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QtEndian>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// Reads an ICC profile installed on the system. A file that cannot be opened is reported under its
// name and gives an empty array.
QByteArray ShippedProfile(const char* name) {
    QFile file(QStringLiteral("/usr/share/color/icc/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Both profiles are read during static initialisation, before any test body runs. They live as
// long as the program, so the JPEG cases can hold pointers to them.
const QByteArray AdobeRgb = ShippedProfile("colord/AdobeRGB1998.icc");
const QByteArray Grey = ShippedProfile("Gray-CIE_L.icc");

// A version 5 header for a 2 x 2 24-bit bitmap, followed by the profile, in one block.
struct V5Block {
    QByteArray bytes;
    // A view into `bytes`, not a copy: writing through it changes the block. Call it again after
    // anything that resizes `bytes`, because the storage may have moved.
    BitmapV5Header& header() { return *reinterpret_cast<BitmapV5Header*>(bytes.data()); }
};

// Builds the valid block that each case then alters in one respect. The profile's offset counts
// from the start of the header, so an offset equal to the header's size means that the profile
// follows at once. Fields not set here stay zero.
V5Block EmbeddedProfile(const QByteArray& profile) {
    V5Block block;
    block.bytes = QByteArray(sizeof(BitmapV5Header), '\0') + profile;
    BitmapV5Header& h = block.header();
    h.bV5Size = sizeof(BitmapV5Header);
    h.bV5Width = 2;
    h.bV5Height = 2;
    h.bV5Planes = 1;
    h.bV5BitCount = 24;
    h.bV5CSType = QUORREL_PROFILE_EMBEDDED;
    h.bV5ProfileData = sizeof(BitmapV5Header);
    h.bV5ProfileSize = std::uint32_t(profile.size());
    return block;
}

// The two flags give three outcomes: the profile is used (true, false), the header claims none
// that matters (false, false), or it claims one that has to be turned down with a reason (false,
// true).
struct DibCase {
    const char* name;
    std::function<void(V5Block&)> change;
    bool profile; // the block's profile is the picture's
    bool noted;   // a profile was there but is ignored, and the log says why
};

void PrintTo(const DibCase& c, std::ostream* os) {
    *os << c.name;
}

class DibColourTest : public ::testing::TestWithParam<DibCase> {};

// An accepted profile must come back byte for byte. The reason text is checked in both directions:
// it has to be there when a profile was turned down and empty otherwise, so a plain sRGB bitmap
// leaves no note.
TEST_P(DibColourTest, ProfileOnlyWhenItLiesWhollyInItsBlock) {
    const DibCase& c = GetParam();
    V5Block block = EmbeddedProfile(AdobeRgb);
    c.change(block);
    const PictureColour colour =
        DibColour(reinterpret_cast<const std::uint8_t*>(block.bytes.constData()),
                  std::size_t(block.bytes.size()));
    if (c.profile) {
        EXPECT_EQ(colour.profile.icc(), AdobeRgb);
        EXPECT_EQ(colour.profile.model(), ColourModel::Rgb);
    } else {
        EXPECT_TRUE(colour.profile.isNull());
    }
    EXPECT_EQ(!colour.ignored.isEmpty(), c.noted) << colour.ignored.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DibColourTest,
    ::testing::Values(
        DibCase{"Embedded", [](V5Block&) {}, true, false},
        DibCase{"EmbeddedAfterAGap",
                [](V5Block& b) {
                    b.bytes.insert(sizeof(BitmapV5Header), QByteArray(16, '\0'));
                    b.header().bV5ProfileData += 16;
                },
                true, false},
        DibCase{"FortyByteHeader", [](V5Block& b) { b.header().bV5Size = 40; }, false, false},
        DibCase{"Srgb", [](V5Block& b) { b.header().bV5CSType = QUORREL_LCS_SRGB; }, false, false},
        DibCase{"SystemColourSpace",
                [](V5Block& b) { b.header().bV5CSType = QUORREL_LCS_WINDOWS_COLOR_SPACE; }, false,
                false},
        DibCase{"CalibratedRgb", [](V5Block& b) { b.header().bV5CSType = 0; }, false, false},
        DibCase{"VersionFourHeaderClaimingAProfile",
                [](V5Block& b) { b.header().bV5Size = QUORREL_BITMAP_V4_HEADER_SIZE; }, false,
                true},
        DibCase{"LinkedProfile", [](V5Block& b) { b.header().bV5CSType = QUORREL_PROFILE_LINKED; },
                false, true},
        DibCase{"ProfileOneBytePastTheBlock", [](V5Block& b) { ++b.header().bV5ProfileSize; },
                false, true},
        DibCase{"ProfileStartsPastTheBlock",
                [](V5Block& b) { b.header().bV5ProfileData = std::uint32_t(b.bytes.size()) + 4; },
                false, true},
        DibCase{"ProfileOffsetAndSizeWrapAround",
                [](V5Block& b) {
                    b.header().bV5ProfileData = 0xFFFFFF00u;
                    b.header().bV5ProfileSize = 0x200u;
                },
                false, true},
        DibCase{"ProfileInsideTheHeader", [](V5Block& b) { b.header().bV5ProfileData = 0; }, false,
                true},
        DibCase{"EmptyProfile", [](V5Block& b) { b.header().bV5ProfileSize = 0; }, false, true},
        DibCase{"DamagedProfile",
                [](V5Block& b) {
                    // The tag table of the profile is overwritten.
                    b.bytes.replace(sizeof(BitmapV5Header) + 128, 64, QByteArray(64, '\xFF'));
                },
                false, true},
        DibCase{"NotAProfile",
                [](V5Block& b) {
                    b.bytes.replace(sizeof(BitmapV5Header), AdobeRgb.size(),
                                    QByteArray(AdobeRgb.size(), 'x'));
                },
                false, true}),
    CaseName());

// A bitmap from a plug-in with a version 5 header decodes as with a 40-byte one; its profile,
// past the working record's 1,064 bytes, is read from the whole block.
TEST(DibColour, VersionFiveBitmapDecodesWithItsProfile) {
    // The block has to be larger than the record, or the test would not show that the profile is
    // found beyond what the record holds.
    V5Block block = EmbeddedProfile(AdobeRgb);
    ASSERT_GT(block.bytes.size(), qsizetype(BitmapInfoRecord::Size));
    // Two rows, bottom row first, each of two B, G, R pixels (6 bytes) padded to 8. The first row
    // is red and green, the second blue and yellow, so red belongs at (0, 1) and yellow at (1, 0).
    // Bytes 14 and 15 are padding, and the 255 there must not show up in a pixel.
    const std::uint8_t bits[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    BitmapInfoRecord record;
    record.CopyFrom(block.bytes.constData(), std::size_t(block.bytes.size()));
    const std::shared_ptr<Picture> picture = DibToPicture(bits, sizeof bits, record);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(picture->Image().pixel(1, 0), qRgb(255, 255, 0));
    const PictureColour colour =
        DibColour(reinterpret_cast<const std::uint8_t*>(block.bytes.constData()),
                  std::size_t(block.bytes.size()));
    EXPECT_EQ(colour.profile.icc(), AdobeRgb);
}

// A profile fits pixels held as RGB when it is an RGB one, or a grey one for grey pixels.
// A profile built again at another time is the same colour space; another profile is not.
TEST(SameColourSpace, OnlyTheBuildTimeMayDiffer) {
    const ColourProfile gamma = ColourProfile::FromIcc(GammaIcc(false));
    ASSERT_FALSE(gamma.isNull());
    // An ICC header keeps its creation time as six big-endian 16-bit numbers from byte 24. Byte 35
    // is thus the low byte of the seconds, and flipping its lowest bit moves the time by one
    // second.
    QByteArray later = gamma.icc();
    later[24 + 11] = char(later[24 + 11] ^ 1); // the seconds of the creation time
    const ColourProfile rebuilt = ColourProfile::FromIcc(later);
    ASSERT_FALSE(rebuilt.isNull());
    // Plain equality still tells the two builds apart; only SameColourSpace overlooks the time.
    // Two null profiles count as the same space, a null and a real one do not.
    EXPECT_FALSE(rebuilt == gamma);
    EXPECT_TRUE(SameColourSpace(rebuilt, gamma));
    EXPECT_TRUE(SameColourSpace(ColourProfile(), ColourProfile()));
    EXPECT_FALSE(SameColourSpace(gamma, ColourProfile()));
    const ColourProfile grey = ColourProfile::FromIcc(GammaIcc(true));
    ASSERT_FALSE(grey.isNull());
    EXPECT_FALSE(SameColourSpace(grey, gamma));
}

// The image is RGB32 throughout, so the values of the pixels decide and not the format.
TEST(DibColour, GreyProfileFitsGreyPixelsOnly) {
    const ColourProfile grey = ColourProfile::FromIcc(Grey);
    ASSERT_EQ(grey.model(), ColourModel::Grey);
    EXPECT_EQ(grey.components(), 1);
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(qRgb(90, 90, 90));
    EXPECT_EQ(FitToPixels({grey, {}}, pixels).profile, grey);
    // One pixel of the sixteen with green one step off is enough to lose the grey profile, and the
    // reason must be given.
    pixels.setPixel(3, 3, qRgb(90, 91, 90));
    const PictureColour colour = FitToPixels({grey, {}}, pixels);
    EXPECT_TRUE(colour.profile.isNull());
    EXPECT_FALSE(colour.ignored.isEmpty());
}

// --- JPEG files ---------------------------------------------------------------------------

// APP2 segments carrying the profile in `pieces` parts of about equal size, in the order of the
// part numbers given as digits ("312": the third part, the first, the second; "": every part in
// order), each saying there are `count` parts (0: as many as were made).
QByteArray IccSegments(const QByteArray& profile, int pieces, const char* digits = "",
                       int count = 0) {
    const qsizetype part = (profile.size() + pieces - 1) / pieces;
    QList<QByteArray> parts;
    for (qsizetype at = 0; at < profile.size(); at += part)
        parts << profile.mid(at, part);
    QList<int> numbers;
    for (const char* digit = digits; *digit; ++digit)
        numbers << *digit - '0';
    if (numbers.isEmpty())
        for (int i = 1; i <= int(parts.size()); ++i)
            numbers << i;
    QByteArray segments;
    for (int i = 0; i < int(numbers.size()); ++i) {
        const QByteArray& bytes = parts[numbers[i] - 1];
        QByteArray segment("\xFF\xE2\0\0ICC_PROFILE\0", 16);
        segment += char(numbers[i]);
        segment += char(count ? count : int(parts.size()));
        segment += bytes;
        qToBigEndian<quint16>(quint16(segment.size() - 2), segment.data() + 2);
        segments += segment;
    }
    return segments;
}

// The first two bytes are the start-of-image marker, which must stay in front; the segments go
// directly after it.
QByteArray WithSegments(const QByteArray& jpeg, const QByteArray& segments) {
    return jpeg.left(2) + segments + jpeg.mid(2);
}

const QByteArray ColourJpeg = JpegOf(QuadrantPicture(16, 16));
const QByteArray GreyJpeg =
    JpegOf(QuadrantPicture(16, 16).convertToFormat(QImage::Format_Grayscale8));

// `file` is a function, so the JPEG is put together when its test runs and not while the list of
// cases is built.
struct JpegCase {
    const char* name;
    std::function<QByteArray()> file;
    const QByteArray* profile; // the profile the picture gets; nullptr: none
    bool noted;
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegColourTest : public ::testing::TestWithParam<JpegCase> {};

// Every case must still load as a picture: a bad profile costs only the profile, never the image.
TEST_P(JpegColourTest, PartsPutTogetherInTheOrderOfTheirNumbers) {
    const JpegCase& c = GetParam();
    const QByteArray file = c.file();
    const std::shared_ptr<Picture> picture = LoadPictureData(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Profile().icc(), c.profile ? *c.profile : QByteArray());
    EXPECT_EQ(!picture->ColourNote().isEmpty(), c.noted) << picture->ColourNote().toStdString();
    // The JPEG's own stream carries the same profile into a PDF.
    EXPECT_EQ(picture->EncodedOriginal().profile.icc(), c.profile ? *c.profile : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegColourTest,
    ::testing::Values(
        JpegCase{"NoProfile", [] { return ColourJpeg; }, nullptr, false},
        JpegCase{"OnePart", [] { return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 1)); },
                 &AdobeRgb, false},
        JpegCase{"ThreeParts", [] { return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 3)); },
                 &AdobeRgb, false},
        JpegCase{"ThreePartsOutOfOrder",
                 [] { return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 3, "312")); },
                 &AdobeRgb, false},
        JpegCase{"PartMissing",
                 [] { return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 3, "13")); }, nullptr,
                 true},
        JpegCase{"PartTwice",
                 [] { return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 3, "122")); }, nullptr,
                 true},
        JpegCase{"CountsDisagree",
                 [] {
                     return WithSegments(ColourJpeg, IccSegments(AdobeRgb, 3, "1", 3) +
                                                         IccSegments(AdobeRgb, 3, "23", 4));
                 },
                 nullptr, true},
        JpegCase{"DamagedProfile",
                 [] {
                     return WithSegments(
                         ColourJpeg, IccSegments(AdobeRgb.left(128) + QByteArray(300, '\xFF'), 1));
                 },
                 nullptr, true},
        JpegCase{"GreyProfileForColour",
                 [] { return WithSegments(ColourJpeg, IccSegments(Grey, 1)); }, nullptr, true},
        JpegCase{"GreyProfileForGrey", [] { return WithSegments(GreyJpeg, IccSegments(Grey, 1)); },
                 &Grey, false},
        JpegCase{"ColourProfileForGrey",
                 [] { return WithSegments(GreyJpeg, IccSegments(AdobeRgb, 1)); }, nullptr, true}),
    CaseName());

} // namespace
} // namespace quorrel::test
