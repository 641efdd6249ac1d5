#pragma once

#include "print/calibration.h"

#include <QString>

namespace quorrel {

struct PrinterRecord;

// The calibration a print to the printer gets: the one kept in the state file for the
// printer and its current paper; none without a state file, and never for the built-in PDF
// printer, whose page is exact.
Calibration PrinterCalibration(const QString& stateFile, const PrinterRecord& printer);

// Whether the printer's prints can be calibrated at all (every printer but the PDF printer).
bool IsCalibratable(const PrinterRecord& printer);

} // namespace quorrel
