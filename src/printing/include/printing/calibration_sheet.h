#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

// The calibration sheet: what a printer prints over its whole printable area so that its user
// can measure how far off, and how much too large or small, it prints. Rulers run along the top
// and left edges of the printable area; crosshairs stand 20 mm in from its corners; the text says
// where on the sheet each crosshair's centre belongs (measured from the sheet's own edges, so
// the printable area's offset is counted in) and how to enter what was measured.
namespace quorrel {

inline constexpr double CalibrationMarkInsetMm = 20.0;
inline constexpr int CalibrationSheetPixelsPerMm = 10;

struct CalibrationSheetFacts {
    QString printer;
    QSizeF printableMm; // the printable area as the layout has it
    QPointF offsetMm;   // the printable area's top-left corner on the sheet
};

// The sheet at CalibrationSheetPixelsPerMm pixels a millimetre, white with black marks.
QImage CalibrationSheet(const CalibrationSheetFacts& facts);

} // namespace quorrel
