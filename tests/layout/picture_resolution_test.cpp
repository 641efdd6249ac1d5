// The picture's resolution at the size it is printed, and how the window words it.
#include "layout/picture_resolution.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

struct ResolutionCase {
    const char* name;
    QSize pixels;
    double width, height; // mm
    const char* text;
    bool low;
};

class ResolutionLine : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionLine, SaysThePixelsAndTheResolution) {
    const ResolutionCase& c = GetParam();
    const PictureResolution r = ResolutionAt(c.pixels, c.width, c.height);
    EXPECT_EQ(ResolutionText(c.pixels, r), QString::fromUtf8(c.text));
    EXPECT_EQ(r.low(), c.low);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionLine,
    ::testing::Values(
        // 6000 px on 100 mm: 1524 ppi across; 66.7 mm down gives 1523, within one per cent.
        ResolutionCase{"Photo", {6000, 4000}, 100, 66.7, "6000 × 4000 ピクセル、1523 ppi", false},
        ResolutionCase{
            "PhotoPoster", {6000, 4000}, 400, 266.7, "6000 × 4000 ピクセル、381 ppi", false},
        ResolutionCase{"SmallPictureLarge",
                       {640, 480},
                       200,
                       150,
                       "640 × 480 ピクセル、81 ppi（解像度が低めです）",
                       true},
        // Stretched: the two directions differ and both are shown; one low one is enough.
        ResolutionCase{"Stretched",
                       {1200, 1200},
                       100,
                       250,
                       "1200 × 1200 ピクセル、横 305 ppi・縦 122 ppi（解像度が低めです）",
                       true},
        ResolutionCase{
            "AtTheLimit", {1500, 1500}, 254, 254, "1500 × 1500 ピクセル、150 ppi", false},
        ResolutionCase{"NoPicture", {}, 100, 100, "", false},
        ResolutionCase{"NoSize", {100, 100}, 0, 100, "", false}),
    CaseName());

} // namespace
