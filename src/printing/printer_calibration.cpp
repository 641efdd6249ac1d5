/*
 * Looks up a printer's calibration by device name and current paper, giving a default one, before
 * any state file is opened, when the printer cannot be calibrated.
 */
#include "printing/printer_calibration.h"

#include "app/state_file.h"
#include "print/printer_state.h"
#include "printing/qt_spooler.h"

namespace quorrel {

bool IsCalibratable(const PrinterRecord& printer) {
    return !printer.DeviceName.isEmpty() && printer.DeviceName != QtSpooler::PdfPrinterName();
}

Calibration PrinterCalibration(const QString& stateFile, const PrinterRecord& printer) {
    if (stateFile.isEmpty() || !IsCalibratable(printer))
        return {};
    return CalibrationOf(StateFile(stateFile), printer.DeviceName, CalibrationPaperKey(printer));
}

} // namespace quorrel
