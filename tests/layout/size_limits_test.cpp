// How large the picture may be made: the size sliders' maxima from the paper, the picture's
// ratio, the keep-ratio and fill switches and the preview image's size.
#include "common/error_numbers.h"
#include "layout/size_limits.h"
#include "support/case_name.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ErrorOf;

namespace {

struct LimitCase {
    const char* name;
    int paperW, paperH;
    float ratio;
    bool keepRatio, fill;
    float imageW, imageH; // the preview image when the maxima are taken
    int widthMax, heightMax;
};

class SizeLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SizeLimits, MaximaFollowPaperRatioAndSwitches) {
    const LimitCase& c = GetParam();
    const PaperTenths paper =
        PaperInTenths(static_cast<float>(c.paperW), static_cast<float>(c.paperH));
    SizeLimitInputs in;
    in.keepRatio = c.keepRatio;
    in.fill = c.fill;
    in.pictureRatio = c.ratio;
    in.imageWidth = c.imageW;
    in.imageHeight = c.imageH;
    EXPECT_EQ(SizeMaximum(Dimension::Width, paper, in), c.widthMax);
    EXPECT_EQ(SizeMaximum(Dimension::Height, paper, in), c.heightMax);
}

const float kA4Ratio = static_cast<float>(2100.0 / 2970.0);

INSTANTIATE_TEST_SUITE_P(
    Layout, SizeLimits,
    ::testing::Values(
        LimitCase{"PortraitNoFill", 210, 297, 1.3333334f, true, false, 100, 75, 2100, 1575},
        LimitCase{"PortraitFill", 210, 297, 1.3333334f, true, true, 100, 75, 3960, 2970},
        LimitCase{"LandscapeNoFill", 297, 210, 1.3333334f, true, false, 100, 75, 2800, 2100},
        // 2970 / 100 x 75 = 2227.5: ties to even
        LimitCase{"LandscapeFillTie", 297, 210, 1.3333334f, true, true, 100, 75, 2970, 2228},
        LimitCase{"TallPictureNoFill", 210, 297, 0.5f, true, false, 50, 100, 1485, 2970},
        LimitCase{"TallPictureFill", 210, 297, 0.5f, true, true, 50, 100, 2100, 4200},
        LimitCase{"PaperRatioNoFill", 210, 297, kA4Ratio, true, false, 50, 100, 2100, 2970},
        LimitCase{"PaperRatioFill", 210, 297, kA4Ratio, true, true, 50, 100, 2100, 2970},
        LimitCase{"KeepRatioClear", 210, 297, 1.3333334f, false, true, 100, 75, 2100, 2970},
        // Before any picture the preview image has no size: fill allows what no fill allows.
        LimitCase{"FillBeforeAnyPictureWide", 210, 297, 1.3333334f, true, true, 0, 0, 2100, 1575},
        LimitCase{"FillBeforeAnyPictureTall", 210, 297, 0.5f, true, true, 0, 0, 1485, 2970}),
    CaseName());

TEST(SizeLimitsOverflow, PaperBeyondSixteenBits) {
    // A paper wider than 3276.7 mm: PW 33000 does not fit the slider's 16 bits.
    const PaperTenths paper = PaperInTenths(3300, 297);
    EXPECT_EQ(ErrorOf([&] { SizeMaximum(Dimension::Width, paper, SizeLimitInputs{}); }),
              ErrorNumber::Overflow);
}

} // namespace
