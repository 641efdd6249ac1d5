/*
 * Corrects a print rectangle for a printer's measured error, and keeps that correction as four
 * numbers in one line of text in the state file, by printer and paper key. The limits are tested
 * both when the text is read and when the correction is applied, so a value from either route is
 * held to them.
 */
#include "print/calibration.h"

#include "app/state_file.h"
#include "print/printer_state.h"

#include <QStringList>
#include <cmath>

namespace quorrel {

bool IsAcceptable(const Calibration& c) {
    auto within = [](double value, double limit) {
        return std::isfinite(value) && std::fabs(value) <= limit;
    };
    return within(c.shiftXmm, MaximumShiftMm) && within(c.shiftYmm, MaximumShiftMm) &&
           within(c.scaleXPercent, MaximumScalePercent) &&
           within(c.scaleYPercent, MaximumScalePercent);
}

RectangleMm Calibrated(const Calibration& c, const RectangleMm& asked) {
    // A correction beyond the limits is dropped whole, not clamped.
    if (c.IsNone() || !IsAcceptable(c))
        return asked;
    // With a scale of 2 per cent and a shift of -1 mm, X 10 becomes 10 x 1.02 - 1 = 9.2 and W 100
    // becomes 102; sizes take no shift.
    const double sx = 1.0 + c.scaleXPercent / 100.0;
    const double sy = 1.0 + c.scaleYPercent / 100.0;
    return {static_cast<float>(asked.X * sx + c.shiftXmm),
            static_cast<float>(asked.Y * sy + c.shiftYmm), static_cast<float>(asked.W * sx),
            static_cast<float>(asked.H * sy)};
}

QString CalibrationPaperKey(const PrinterRecord& printer) {
    return QStringLiteral("%1-%2x%3")
        .arg(printer.PaperSize)
        .arg(printer.PaperWidth)
        .arg(printer.PaperHeight);
}

QString CalibrationText(const Calibration& c) {
    // QString::number keeps six significant digits by default, so 1.234567 is stored as 1.23457.
    return QStringList{QString::number(c.shiftXmm), QString::number(c.shiftYmm),
                       QString::number(c.scaleXPercent), QString::number(c.scaleYPercent)}
        .join(u' ');
}

Calibration ReadCalibrationText(const QString& text) {
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return {};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok)
            return {};
    }
    const Calibration read{values[0], values[1], values[2], values[3]};
    return IsAcceptable(read) ? read : Calibration{};
}

Calibration CalibrationOf(const StateFile& state, const QString& printer, const QString& paperKey) {
    return ReadCalibrationText(state.CalibrationEntry(printer, paperKey));
}

void SetCalibration(StateFile& state, const QString& printer, const QString& paperKey,
                    const Calibration& calibration) {
    // An empty entry splits into no parts and so reads back as no calibration.
    state.SetCalibrationEntry(printer, paperKey,
                              calibration.IsNone() ? QString() : CalibrationText(calibration));
}

} // namespace quorrel
