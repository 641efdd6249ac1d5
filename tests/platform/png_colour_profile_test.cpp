// The profile of a PNG file's gAMA and cHRM chunks: what Little CMS makes of it, and the values
// that make none.
#include "common/png_colour_profile.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

using quorrel::test::CaseName;

namespace {

// Little CMS handles are void pointers, which lets unique_ptr own them. It does not call the
// closer for a null pointer, so a test may hold the result of a call that made no profile.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// The pairs are x and y of the white point, then of red, green and blue.
constexpr PngChromaticities SrgbPrimaries{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

// Every 8-bit grey level through the profile into sRGB.
std::array<std::uint8_t, 3 * 256> ThroughSrgb(cmsHPROFILE profile) {
    // Both arrays start at zero. If no transform can be made, the zeros are returned and the
    // callers' comparisons fail as well.
    std::array<std::uint8_t, 3 * 256> in{}, out{};
    for (int v = 0; v < 256; ++v)
        in[3 * v] = in[3 * v + 1] = in[3 * v + 2] = std::uint8_t(v);
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsHTRANSFORM t = cmsCreateTransform(profile, TYPE_RGB_8, srgb.get(), TYPE_RGB_8,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    // ASSERT cannot be used in a function that returns a value, hence the check that follows.
    EXPECT_NE(t, nullptr);
    if (t) {
        // The count is in pixels, not bytes: 256 pixels of three bytes fill the 768-byte arrays.
        cmsDoTransform(t, in.data(), out.data(), 256);
        cmsDeleteTransform(t);
    }
    return out;
}

// A file with cHRM alone takes sRGB's tone curve: sRGB's own primaries then give sRGB itself,
// where a pure 2.2 curve would darken the shadows (20 would show as 12).
TEST(PngColourProfile, ChromaticitiesAloneTakeSrgbsCurve) {
    // A gamma of 0.0 stands for a file without gAMA, as the null pointer in the next test stands
    // for one without cHRM.
    const Profile profile(PngColourProfile(0.0, &SrgbPrimaries, 0));
    ASSERT_TRUE(profile);
    const auto out = ThroughSrgb(profile.get());
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[std::size_t(3 * v + c)], v, 1) << "level " << v;
}

// gAMA alone takes sRGB's primaries: a linear coding's 50 % is sRGB's 188.
TEST(PngColourProfile, GammaAloneTakesSrgbsPrimaries) {
    const Profile profile(PngColourProfile(1.0, nullptr, 0));
    ASSERT_TRUE(profile);
    const auto out = ThroughSrgb(profile.get());
    // Level 128 is 128 / 255 = 0.502 of full light, and sRGB's curve codes that as 0.737, or 188
    // of 255. All three channels are checked because a wrong white point or wrong primaries would
    // tint the grey.
    EXPECT_NEAR(out[3 * 128], 188, 1);
    EXPECT_NEAR(out[3 * 128 + 1], 188, 1);
    EXPECT_NEAR(out[3 * 128 + 2], 188, 1);
}

TEST(PngColourProfile, GreyPictureGetsAGreyProfile) {
    // The last argument asks for a grey profile, even though chromaticities are given.
    const Profile profile(PngColourProfile(0.45455, &SrgbPrimaries, 1));
    ASSERT_TRUE(profile);
    EXPECT_EQ(cmsGetColorSpace(profile.get()), cmsSigGrayData);
}

TEST(PngColourProfile, IccBytesReadBackAsTheProfile) {
    std::size_t size = 0;
    void* icc = PngColourProfileIcc(0.45455, &SrgbPrimaries, 0, &size);
    ASSERT_NE(icc, nullptr);
    const Profile profile(cmsOpenProfileFromMem(icc, cmsUInt32Number(size)));
    // The caller owns the block and releases it with free. Little CMS has made its own copy when
    // it opened the profile from memory, so the profile outlives the block.
    std::free(icc);
    ASSERT_TRUE(profile);
    EXPECT_EQ(cmsGetColorSpace(profile.get()), cmsSigRgbData);
}

struct NoProfileCase {
    const char* name;
    double gamma;
    // Kept apart from the numbers, since a struct of zeros could not say whether the chunk is
    // absent or holds bad values.
    bool withChromaticities;
    PngChromaticities chromaticities;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const NoProfileCase& c, std::ostream* os) {
    *os << c.name;
}

class NoProfile : public ::testing::TestWithParam<NoProfileCase> {};

TEST_P(NoProfile, ValuesThatMakeNoProfileGiveNone) {
    const NoProfileCase& c = GetParam();
    const PngChromaticities* chromaticities = c.withChromaticities ? &c.chromaticities : nullptr;
    // Bad values must be refused for colour and for grey pictures alike.
    for (int grey = 0; grey < 2; ++grey) {
        const Profile profile(PngColourProfile(c.gamma, chromaticities, grey));
        EXPECT_FALSE(profile) << "grey " << grey;
        // Starts at 1 so that the 0 below proves the function writes the size even when it returns
        // null.
        std::size_t size = 1;
        EXPECT_EQ(PngColourProfileIcc(c.gamma, chromaticities, grey, &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
}

// One bad chunk is enough: the white point and the outlying primary come with a usable gamma of
// 0.45 and still give no profile. A white point with y = 0 has no usable XYZ value, because the
// conversion divides by y.
INSTANTIATE_TEST_SUITE_P(
    Chunks, NoProfile,
    ::testing::Values(
        NoProfileCase{"NeitherChunk", 0.0, false, {}},
        NoProfileCase{"GammaTooSmall", 0.005, false, {}},
        NoProfileCase{"GammaTooLarge", 200.0, false, {}},
        NoProfileCase{"NegativeGamma", -0.45, false, {}},
        NoProfileCase{
            "WhiteOfNoLuminance", 0.45, true, {0.3127, 0.0, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06}},
        NoProfileCase{"PrimaryOutsideTheDiagram",
                      0.45,
                      true,
                      {0.3127, 0.3290, 1.5, 0.33, 0.30, 0.60, 0.15, 0.06}},
        NoProfileCase{
            "NegativePrimary", 0.0, true, {0.3127, 0.3290, 0.64, -0.33, 0.30, 0.60, 0.15, 0.06}}),
    CaseName());

} // namespace
