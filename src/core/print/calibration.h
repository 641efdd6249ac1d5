#pragma once

#include <QString>

// A printer's own error on paper, measured by its user on a calibration sheet, and the
// correction that takes it out of every print to that printer and paper: the rectangle asked
// for is moved and scaled before it goes to the printer, so the picture lands where it was
// asked for. The preview keeps showing the rectangle asked for.
namespace quorrel {

struct PrinterRecord;
class StateFile;

struct Calibration {
    // How far every print is moved on the sheet, in millimetres: right and down are positive.
    double shiftXmm = 0;
    double shiftYmm = 0;
    // How much longer every length is printed across and down, in per cent (0: as asked).
    double scaleXPercent = 0;
    double scaleYPercent = 0;

    bool IsNone() const {
        return shiftXmm == 0 && shiftYmm == 0 && scaleXPercent == 0 && scaleYPercent == 0;
    }
    bool operator==(const Calibration&) const = default;
};

// The largest correction accepted: a shift of 50 mm, a scale of 10 per cent either way.
inline constexpr double MaximumShiftMm = 50.0;
inline constexpr double MaximumScalePercent = 10.0;
// True when every value is a finite number within those limits.
bool IsAcceptable(const Calibration& calibration);

// The rectangle in millimetres from the printable area's top-left corner.
struct RectangleMm {
    float X = 0, Y = 0, W = 0, H = 0;
};
// The rectangle the printer is sent for the one asked for: positions and sizes scaled, then
// the positions shifted.
RectangleMm Calibrated(const Calibration& calibration, const RectangleMm& asked);

// The paper a calibration belongs to: the paper code and the printable area as laid out (so
// portrait and landscape are calibrated each on their own).
QString CalibrationPaperKey(const PrinterRecord& printer);

// Calibration as text for the state file, and back; text that is not four acceptable numbers
// reads as no calibration.
QString CalibrationText(const Calibration& calibration);
Calibration ReadCalibrationText(const QString& text);

// The calibration kept in the state file for the printer on the paper (none when none was
// entered), and keeping one there (no calibration removes it).
Calibration CalibrationOf(const StateFile& state, const QString& printer, const QString& paperKey);
void SetCalibration(StateFile& state, const QString& printer, const QString& paperKey,
                    const Calibration& calibration);

} // namespace quorrel
