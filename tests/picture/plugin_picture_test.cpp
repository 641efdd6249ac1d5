#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "picture/rendlet_binding.h"
#include "platform/pictures/picture.h"
#include "support/case_name.h"
#include "support/sanitizer.h"
#include "support/scoped_environment.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

RendletBinding& Rendlet() {
    return ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR));
}

// The described plug-in, loaded for one test in a host process as the program loads it, so
// that its blocks have the sizes it asked for, whatever the heap's history.
class DescribedPlugin : public ::testing::Test {
  protected:
    DescribedPlugin() : calls(QStringLiteral(QUORREL_BIN_DIR), nullptr) {}

    // Writes the description and lets the plug-in, in a host started now, decode it.
    std::shared_ptr<Picture> Load(const char* description) {
        const QString path = dir.filePath(QStringLiteral("picture.dsc"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(description);
        f.close();
        const std::unique_ptr<PluginSession> plugin = calls.Load(
            QStringLiteral(SCRIPTED_PLUGIN_DIR "/described_dsc.spi"), PluginUse::Picture);
        return LoadPictureWithPlugin(*plugin, path);
    }

    QTemporaryDir dir;
    HostPluginCalls calls;
};

// qRgb sets alpha to 255, as QImage::pixel does for Format_RGB32, so whole values can be compared
// without masking.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

struct GoodBitmap {
    const char* name;
    const char* description;
    std::array<QRgb, 4> pixels; // top left, top right, bottom left, bottom right
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one DescribedPlugin already has.
class GoodBitmaps : public DescribedPlugin, public ::testing::WithParamInterface<GoodBitmap> {};

// Every depth and layout that plug-ins produce becomes a 2 x 2 screen bitmap with the right
// colours in the right places.
TEST_P(GoodBitmaps, BecomePicturesOfTheScreensDepth) {
    const GoodBitmap& c = GetParam();
    const std::shared_ptr<Picture> picture = Load(c.description);
    // Must stop the test here, as the lines below dereference the picture.
    ASSERT_TRUE(picture);
    const QImage& image = picture->Image();
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const std::array<QRgb, 4> got = {image.pixel(0, 0), image.pixel(1, 0), image.pixel(0, 1),
                                     image.pixel(1, 1)};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(got[i], c.pixels[i]) << "pixel " << i << ": " << std::hex << got[i];
}

INSTANTIATE_TEST_SUITE_P(
    Depths, GoodBitmaps,
    ::testing::Values(
        // Rows bottom-up: the bottom row (red, blue) comes first.
        GoodBitmap{"Rgb24BottomUp",
                   "0 40 16\n40 2 2 24 0 0\nafter-header\n"
                   "bits 00 00 ff ff 00 00 00 00 00 ff 00 ff ff ff 00 00\n",
                   {Green, White, Red, Blue}},
        GoodBitmap{"Rgb24TopDown",
                   "0 40 16\n40 2 -2 24 0 0\nafter-header\n"
                   "bits 00 00 ff ff 00 00 00 00 00 ff 00 ff ff ff 00 00\n",
                   {Red, Blue, Green, White}},
        GoodBitmap{"Indexed1",
                   "0 48 8\n40 2 2 1 0 0\nafter-header 00 00 00 00 ff ff ff 00\n"
                   "bits 80 00 00 00 40 00 00 00\n",
                   {Black, White, White, Black}},
        GoodBitmap{"Indexed4WithTwoColours",
                   "0 48 8\n40 2 2 4 0 2\nafter-header 00 00 ff 00 ff 00 00 00\n"
                   "bits 01 00 00 00 10 00 00 00\n",
                   {Blue, Red, Red, Blue}},
        // Index 3 is past the table's two entries: black.
        GoodBitmap{"Indexed8",
                   "0 48 8\n40 2 2 8 0 2\nafter-header 00 ff 00 00 ff ff ff 00\n"
                   "bits 00 01 00 00 03 00 00 00\n",
                   {Black, Green, Green, White}},
        GoodBitmap{"Rgb16Is555",
                   "0 40 8\n40 2 2 16 0 0\nafter-header\nbits 00 7c 1f 00 e0 03 ff 7f\n",
                   {Green, White, Red, Blue}},
        GoodBitmap{"Bitfields16As565",
                   "0 52 8\n40 2 2 16 3 0\nafter-header 00 f8 00 00 e0 07 00 00 1f 00 00 00\n"
                   "bits 00 f8 1f 00 e0 07 ff ff\n",
                   {Green, White, Red, Blue}},
        GoodBitmap{"Rgb32IgnoresTheFourthByte",
                   "0 40 16\n40 2 2 32 0 0\nafter-header\n"
                   "bits 00 00 ff 80 ff 00 00 00 00 ff 00 7f ff ff ff ff\n",
                   {Green, White, Red, Blue}},
        GoodBitmap{"Bitfields32",
                   "0 52 16\n40 2 -2 32 3 0\n"
                   "after-header 00 00 00 ff 00 00 ff 00 00 ff 00 00\n"
                   "bits 00 00 00 ff 00 00 ff 00 00 ff 00 00 00 ff ff ff\n",
                   {Red, Green, Blue, White}}),
    CaseName());

struct BadBitmap {
    const char* name;
    const char* description;
};

class BadBitmaps : public DescribedPlugin, public ::testing::WithParamInterface<BadBitmap> {};

// A header that does not fit the blocks it came with, or a result that is no picture: no
// picture, both blocks freed, nothing read outside them (the sanitizer build would report it).
TEST_P(BadBitmaps, GiveNoPicture) {
    EXPECT_FALSE(Load(GetParam().description));
}

// The same with an allocator below the host that gives every block spare bytes: a block counts
// with the bytes the plug-in asked for, never with what the allocator added to them.
TEST_P(BadBitmaps, GiveNoPictureOnAnAllocatorThatPadsEveryBlock) {
#ifdef QUORREL_TEST_ASAN
    GTEST_SKIP() << "the sanitizer's own allocator must come first in a process";
#else
    const quorrel::test::ScopedEnvironment padding("LD_PRELOAD", PADDING_ALLOCATOR);
    EXPECT_FALSE(Load(GetParam().description));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Headers, BadBitmaps,
    ::testing::Values(
        BadBitmap{"WidthTooLargeForTheBits", "0 40 16\n40 100 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"HeightTooLargeForTheBits", "0 40 16\n40 2 10 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"HugeWidthTimesHeight",
                  "0 40 16\n40 2147483647 2147483647 32 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"ColourCountBeyondTheInfoBlock",
                  "0 56 8\n40 2 2 8 0 200\nafter-header 00\nbits 00\n"},
        BadBitmap{"FullTableBeyondTheInfoBlock",
                  "0 48 8\n40 2 2 8 0 0\nafter-header 00\nbits 00\n"},
        BadBitmap{"ColourCountBeyondTheRecord",
                  "0 1300 8\n40 2 2 8 0 300\nafter-header 00\nbits 00\n"},
        BadBitmap{"RunLengthCompression", "0 1064 8\n40 2 2 8 1 0\nafter-header 00\nbits 00\n"},
        BadBitmap{"UnknownCompression", "0 40 16\n40 2 2 24 7 0\nafter-header\nbits 00\n"},
        BadBitmap{"BitfieldsAt24Bits", "0 52 16\n40 2 2 24 3 0\nafter-header 00\nbits 00\n"},
        BadBitmap{"BitfieldsWithoutMasks", "0 40 16\n40 2 2 32 3 0\nafter-header\nbits 00\n"},
        BadBitmap{"NegativeWidth", "0 40 16\n40 -2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"ZeroHeight", "0 40 16\n40 2 0 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"MostNegativeHeight",
                  "0 40 16\n40 2 -2147483648 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"TwoBitsAPixel", "0 64 8\n40 2 2 2 0 0\nafter-header 00\nbits 00\n"},
        BadBitmap{"SixtyFourBitsAPixel", "0 40 64\n40 2 2 64 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"HeaderSizeZero", "0 40 16\n0 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"HeaderSizeBeyondTheBlock", "0 40 16\n2000 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"InfoBlockShorterThanAHeader", "0 20 16\n40 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"NoBitsBlock", "0 40 0\n40 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"NoInfoBlock", "0 0 16\n40 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"FailureWithBothBlocks", "2 40 16\n40 2 2 24 0 0\nafter-header\nbits 00\n"},
        BadBitmap{"NegativeResult", "-1 40 16\n40 2 2 24 0 0\nafter-header\nbits 00\n"}),
    CaseName());

// A plug-in file that cannot be loaded: the bridge answers 9 for the null module.
TEST(PluginPicture, PluginThatCannotBeLoadedGivesNoPicture) {
    InProcessPluginCalls calls(Rendlet());
    // Load is expected to return a session even for a missing file, since the next line
    // dereferences it; the failure shows only when a picture is asked for.
    const auto plugin = calls.Load(QStringLiteral("/nonexistent/plugin.spi"), PluginUse::Picture);
    EXPECT_FALSE(LoadPictureWithPlugin(*plugin, QStringLiteral("/nonexistent.dsc")));
}

// A bitmap in a block larger than it needs, as plug-ins that round their allocations make.
TEST_F(DescribedPlugin, LargerBlocksThanNeededAreFine) {
    // The header needs 40 bytes of the 1064 and the two 8-byte rows need 16 of the 4096, so sizes
    // must be checked as minimums, not for equality.
    const std::shared_ptr<Picture> picture =
        Load("0 1064 4096\n40 2 2 24 0 0\nafter-header\nbits 00 00 ff 00\n");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().pixel(0, 0), Red);
    EXPECT_EQ(picture->Width(), 53);
}

} // namespace
