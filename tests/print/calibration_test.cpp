// The calibration's arithmetic and its keeping in the state file, without a printer.
#include "app/state_file.h"
#include "print/calibration.h"
#include "print/printer_state.h"
#include "support/case_name.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

struct CalibrationCase {
    const char* name;
    Calibration calibration;
    RectangleMm asked;
    RectangleMm sent;
};

class CalibratedRectangle : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(CalibratedRectangle, IsMovedAndScaled) {
    const CalibrationCase& c = GetParam();
    const RectangleMm r = Calibrated(c.calibration, c.asked);
    EXPECT_FLOAT_EQ(r.X, c.sent.X);
    EXPECT_FLOAT_EQ(r.Y, c.sent.Y);
    EXPECT_FLOAT_EQ(r.W, c.sent.W);
    EXPECT_FLOAT_EQ(r.H, c.sent.H);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibratedRectangle,
    ::testing::Values(
        CalibrationCase{"None", {}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        CalibrationCase{"Shift", {1.5, -0.8, 0, 0}, {10, 20, 100, 50}, {11.5, 19.2f, 100, 50}},
        // One per cent longer across, half a per cent shorter down: every length scales, the
        // margins too, then the shift.
        CalibrationCase{
            "ScaleAndShift", {1, 2, 1, -0.5}, {10, 20, 100, 50}, {11.1f, 21.9f, 101, 49.75f}},
        // Values beyond the limits or not numbers are no calibration at all.
        CalibrationCase{"ShiftBeyondLimit", {60, 0, 0, 0}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        CalibrationCase{"NotANumber", {NaN, 0, 0, 0}, {10, 20, 100, 50}, {10, 20, 100, 50}}),
    CaseName());

TEST(CalibrationText, ReadsBackWhatItWritesAndNothingElse) {
    const Calibration c{1.5, -0.8, 0.25, -1};
    EXPECT_EQ(ReadCalibrationText(CalibrationText(c)), c);
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "a b c d", "1 2 3 99", "nan 0 0 0"})
        EXPECT_TRUE(ReadCalibrationText(QString::fromLatin1(bad)).IsNone()) << bad;
}

// Kept per printer and paper; portrait and landscape of one paper are two papers; no
// calibration removes it.
TEST(CalibrationState, IsKeptPerPrinterAndPaper) {
    QTemporaryDir dir;
    StateFile state(dir.filePath(QStringLiteral("Quorrel/state.ini")));
    PrinterRecord portrait;
    portrait.DeviceName = QStringLiteral("Office/2F");
    portrait.PaperSize = 9;
    portrait.PaperWidth = 197;
    portrait.PaperHeight = 284;
    PrinterRecord landscape = portrait;
    std::swap(landscape.PaperWidth, landscape.PaperHeight);

    SetCalibration(state, portrait.DeviceName, CalibrationPaperKey(portrait), {1.5, -0.8, 0, 0});
    EXPECT_EQ(
        CalibrationOf(StateFile(state.path()), portrait.DeviceName, CalibrationPaperKey(portrait)),
        (Calibration{1.5, -0.8, 0, 0}));
    EXPECT_TRUE(CalibrationOf(state, portrait.DeviceName, CalibrationPaperKey(landscape)).IsNone());
    EXPECT_TRUE(
        CalibrationOf(state, QStringLiteral("Office"), CalibrationPaperKey(portrait)).IsNone());

    SetCalibration(state, portrait.DeviceName, CalibrationPaperKey(portrait), {});
    EXPECT_TRUE(CalibrationOf(state, portrait.DeviceName, CalibrationPaperKey(portrait)).IsNone());
}

} // namespace
