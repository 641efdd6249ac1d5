// Where the main window opens and how its parts follow its size, without a window.
#include "app/window_placement.h"
#include "common/error_numbers.h"
#include "support/case_name.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// A screen of 1920 x 1080 pixels at 96 dpi, in twips.
constexpr double ScreenW = 28800;
constexpr double ScreenH = 16200;

struct PlacementCase {
    const char* name;
    std::int32_t xpos, ypos, xsize, ysize;
    TwipsRect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedWindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SavedWindowPlacement, TestsTheCornerAgainstTheScreen) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(SavedPlacement(c.xpos, c.ypos, c.xsize, c.ysize, ScreenW, ScreenH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedWindowPlacement,
    ::testing::Values(
        PlacementCase{"Stored", 1500, 600, 9000, 6000, {1500, 600, 9000, 6000}},
        PlacementCase{"Negative", -300, -15, 9000, 6000, {0, 0, 9000, 6000}},
        PlacementCase{"BeyondTheScreen", 28801, 16201, 9000, 6000, {0, 0, 9000, 6000}},
        // A corner on the screen's far edge stays, even though the window
        // then lies wholly off the screen.
        PlacementCase{"OnTheFarEdge", 28800, 16200, 9000, 6000, {28800, 16200, 9000, 6000}},
        PlacementCase{"NoSize", 150, 0, 0, 0, {150, 0, 10000, 8800}},
        // Sizes are not tested against the screen.
        PlacementCase{"LargerThanTheScreen", 0, 0, 40000, 20000, {0, 0, 40000, 20000}}),
    CaseName());

TEST(SavedWindowPlacement, ANegativeSizeIsAnInvalidPropertyValue) {
    EXPECT_EQ(test::ErrorOf([] { SavedPlacement(0, 0, -5000, 6000, ScreenW, ScreenH); }),
              ErrorNumber::InvalidPropertyValue);
    EXPECT_EQ(test::ErrorOf([] { SavedPlacement(0, 0, 6000, -1, ScreenW, ScreenH); }),
              ErrorNumber::InvalidPropertyValue);
}

TEST(FirstStartWindowPlacement, MovesToTheCornerAndKeepsTheSize) {
    EXPECT_EQ(FirstStartPlacement(9495, 7695), (TwipsRect{100, 100, 9495, 7695}));
}

struct EnlargeCase {
    const char* name;
    QSize outer, client;
    std::optional<QSize> expected;
};

void PrintTo(const EnlargeCase& c, std::ostream* os) {
    *os << c.name;
}

class MinimumWindowSize : public ::testing::TestWithParam<EnlargeCase> {};

// A minimum outer size of 270 x 28 pixels.
TEST_P(MinimumWindowSize, EnlargesOnlyWhatIsTooSmall) {
    const EnlargeCase& c = GetParam();
    EXPECT_EQ(EnlargedClientSize(c.outer, c.client, QSize(270, 28)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumWindowSize,
    ::testing::Values(EnlargeCase{"LargeEnough", {640, 480}, {630, 450}, std::nullopt},
                      EnlargeCase{"ExactlyTheMinimum", {270, 28}, {260, 0}, std::nullopt},
                      // The dimension that is large enough keeps its client size.
                      EnlargeCase{"TooNarrow", {100, 480}, {90, 450}, QSize(260, 450)},
                      EnlargeCase{"TooLow", {640, 20}, {630, 0}, QSize(630, 8)},
                      EnlargeCase{"TooSmallBothWays", {50, 10}, {40, 0}, QSize(260, 18)},
                      // Before the window is framed, frame and client coincide.
                      EnlargeCase{"Unframed", {100, 10}, {100, 10}, QSize(270, 28)}),
    CaseName());

struct OnScreenCase {
    const char* name;
    QPoint topLeft;
    QSize outer, kept;
};

void PrintTo(const OnScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowKeptOnScreen : public ::testing::TestWithParam<OnScreenCase> {};

// A screen of 640 x 512 (1280 x 1024 at a scale factor of 2) with a panel of 24 along its top;
// the minimum outer size is 270 x 28.
TEST_P(WindowKeptOnScreen, EndsAtTheAreasEdgesAtMost) {
    const OnScreenCase& c = GetParam();
    EXPECT_EQ(SizeKeptOnScreen(c.topLeft, c.outer, QRect(0, 24, 640, 488), QSize(270, 28)), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowKeptOnScreen,
    ::testing::Values(OnScreenCase{"Fits", {7, 30}, {600, 400}, {600, 400}},
                      OnScreenCase{"EndsAtTheEdges", {40, 112}, {600, 400}, {600, 400}},
                      OnScreenCase{"TallerThanTheScreen", {7, 30}, {667, 587}, {633, 482}},
                      OnScreenCase{"ReachesPastTheRightEdge", {500, 30}, {300, 200}, {270, 200}},
                      OnScreenCase{"NeverBelowTheMinimum", {630, 505}, {300, 200}, {270, 28}},
                      OnScreenCase{"CornerOnThePanel", {7, 0}, {667, 587}, {667, 587}},
                      OnScreenCase{"CornerBeyondTheScreen", {640, 30}, {667, 587}, {667, 587}}),
    CaseName());

TEST(MainWindowArrangement, ThePreviewTakesWhatTheMinimumLeavesOver) {
    EXPECT_EQ(ArrangeMainWindow(QSize(640, 480), QSize(270, 28), 263),
              (MainWindowParts{QRect(0, 0, 370, 452), 377}));
    EXPECT_EQ(ArrangeMainWindow(QSize(270, 28), QSize(270, 28), 263),
              (MainWindowParts{QRect(0, 0, 0, 0), 7}));
}

} // namespace
