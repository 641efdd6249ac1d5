// The decisions of one layout update, free of widgets: which size follows by the ratio, which
// texts are rewritten, which parts of the image rectangle move.
#include "common/error_numbers.h"
#include "layout/layout_update.h"
#include "support/case_name.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

using Part = std::optional<float>;
constexpr std::nullopt_t None = std::nullopt;

struct UpdateCase {
    const char* name;
    LayoutInputs in;
    Part otherSize;
    RectangleParts texts;
    RectangleParts image;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

// An A4 portrait paper with the sliders at X 20 mm, Y 30 mm, W 120 mm, H 90 mm.
LayoutInputs A4(Dimension dimension, bool keepRatio, bool centred, float ratio = 1.5f) {
    LayoutInputs in;
    in.dimension = dimension;
    in.keepRatio = keepRatio;
    in.centred = centred;
    in.pictureRatio = ratio;
    in.paperWidth = 210;
    in.paperHeight = 297;
    in.sliderX = 200;
    in.sliderY = 300;
    in.sliderW = 1200;
    in.sliderH = 900;
    in.maximumW = 2100;
    in.maximumH = 2970;
    return in;
}

LayoutInputs With(LayoutInputs in, int sliderW, int sliderH) {
    in.sliderW = sliderW;
    in.sliderH = sliderH;
    return in;
}

void ExpectParts(const RectangleParts& actual, const RectangleParts& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what << " left";
    EXPECT_EQ(actual.top, expected.top) << what << " top";
    EXPECT_EQ(actual.width, expected.width) << what << " width";
    EXPECT_EQ(actual.height, expected.height) << what << " height";
}

class LayoutDecision : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(LayoutDecision, SetsWhatTheSwitchesAsk) {
    const UpdateCase& c = GetParam();
    const LayoutUpdate update = DecideLayout(c.in);
    EXPECT_EQ(update.otherSize, c.otherSize);
    ExpectParts(update.texts, c.texts, "text");
    ExpectParts(update.image, c.image, "image");
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutDecision,
    ::testing::Values(
        // Keep ratio: the height follows the width (w / R), the image keeps its margins.
        UpdateCase{"KeepRatioWidth",
                   A4(Dimension::Width, true, false),
                   800.0f,
                   {None, None, 120.0f, 80.0f},
                   {20.0f, 30.0f, 120.0f, 80.0f}},
        // The width follows the height (h * R); centred, all four texts are rewritten.
        UpdateCase{"KeepRatioHeightCentred",
                   A4(Dimension::Height, true, true),
                   1350.0f,
                   {37.5f, 103.5f, 135.0f, 90.0f},
                   {37.5f, 103.5f, 135.0f, 90.0f}},
        // A follower beyond its slider's maximum leaves the slider alone; texts and image
        // still get the unrounded size.
        UpdateCase{"KeepRatioBeyondMaximum",
                   With(A4(Dimension::Width, true, false, 0.5f), 1500, 900),
                   None,
                   {None, None, 150.0f, 300.0f},
                   {20.0f, 30.0f, 150.0f, 300.0f}},
        UpdateCase{"KeepRatioHeightBeyondMaximum",
                   With(A4(Dimension::Height, true, false, 3.0f), 1200, 900),
                   None,
                   {None, None, 270.0f, 90.0f},
                   {20.0f, 30.0f, 270.0f, 90.0f}},
        // A follower exactly at the maximum is taken.
        UpdateCase{"KeepRatioAtMaximum",
                   With(A4(Dimension::Width, true, false, 0.5f), 1485, 900),
                   2970.0f,
                   {None, None, 148.5f, 297.0f},
                   {20.0f, 30.0f, 148.5f, 297.0f}},
        // Free sizes: only the changed size's text, only that side of the image.
        UpdateCase{"FreeWidth",
                   A4(Dimension::Width, false, false),
                   None,
                   {None, None, 120.0f, None},
                   {None, None, 120.0f, None}},
        UpdateCase{"FreeHeight",
                   A4(Dimension::Height, false, false),
                   None,
                   {None, None, None, 90.0f},
                   {None, None, None, 90.0f}},
        // Free sizes, centred: the whole image is centred, but only the changed size's
        // margin text is rewritten.
        UpdateCase{"FreeWidthCentred",
                   A4(Dimension::Width, false, true),
                   None,
                   {45.0f, None, 120.0f, None},
                   {45.0f, 103.5f, 120.0f, 90.0f}},
        UpdateCase{"FreeHeightCentred",
                   A4(Dimension::Height, false, true),
                   None,
                   {None, 103.5f, None, 90.0f},
                   {45.0f, 103.5f, 120.0f, 90.0f}},
        // A picture wider than the paper gets a negative centred margin.
        UpdateCase{"CentredWiderThanThePaper",
                   With(A4(Dimension::Width, false, true), 3000, 900),
                   None,
                   {-45.0f, None, 300.0f, None},
                   {-45.0f, 103.5f, 300.0f, 90.0f}}),
    CaseName());

TEST(LayoutDecision, AZeroRatioUnderKeepRatioIsADivisionByZero) {
    EXPECT_EQ(test::ErrorOf([] { DecideLayout(A4(Dimension::Width, true, false, 0.0f)); }),
              ErrorNumber::DivisionByZero);
    // Without keep-ratio the ratio is not used.
    EXPECT_EQ(test::ErrorOf([] { DecideLayout(A4(Dimension::Width, false, false, 0.0f)); }), 0);
}

} // namespace
