/*
 * Opens the calibration dialog for the current printer and paper, stores the values on OK, and
 * prints the calibration sheet whenever the dialog's button asks for it. The sheet goes through
 * the same PrintPicture as a normal print, but without the stored correction, so that what is
 * measured on it is the printer's whole error and not what remains after an earlier calibration.
 */
#include "app/error_report.h"
#include "app/program_names.h"
#include "app/state_file.h"
#include "layout/paper_caption.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/system/error.h"
#include "platform/wait_cursor.h"
#include "print/calibration_dialog.h"
#include "print/print_commands.h"
#include "print/print_job.h"
#include "print/printer_state.h"
#include "printing/calibration_sheet.h"
#include "printing/printer_calibration.h"
#include "printing/printer_device_context.h"

namespace quorrel {

CalibrationCommand::CalibrationCommand(const PrintWindow& window) : m_window(window) {}

void CalibrationCommand::cmdCalibration_Click() {
    const PrintWindow& w = m_window;
    const PrinterRecord& printer = w.printer->MyPrinter;
    const QString about =
        QStringLiteral("プリンタ: %1\n%2")
            .arg(printer.DeviceName, PaperSizeCaption({printer.PaperWidth, printer.PaperHeight,
                                                       printer.PaperSize, printer.Orientation}));
    // Without a state file there is nowhere to keep the values, so the dialog then opens with its
    // fields disabled.
    const bool calibratable = IsCalibratable(printer) && !w.stateFile.isEmpty();
    CalibrationDialog dialog(w.window, about, calibratable,
                             PrinterCalibration(w.stateFile, printer),
                             [this] { PrintCalibrationSheet(); });
    // OK can still be pressed in a disabled dialog, hence the second test before anything is
    // stored.
    if (dialog.exec() != QDialog::Accepted || !calibratable)
        return;
    StateFile state(w.stateFile);
    // Values are kept per printer and paper key, so another paper on the same printer has its own.
    SetCalibration(state, printer.DeviceName, CalibrationPaperKey(printer), dialog.calibration());
}

void CalibrationCommand::PrintCalibrationSheet() {
    const PrintWindow& w = m_window;
    const PrinterRecord& printer = w.printer->MyPrinter;
    try {
        std::int32_t result = 0;
        {
            // The inner block ends the wait cursor before a message appears; an exception also
            // ends it before the handler below runs.
            const WaitCursor wait;
            // Where the printable area lies on the sheet, so the sheet can say where its marks
            // belong from the sheet's edges.
            QPointF offset;
            // The offset stays (0, 0) when the contexts are of another kind or hold none for this
            // hDC.
            if (const auto* contexts = dynamic_cast<const PrinterDeviceContexts*>(w.deviceContexts))
                if (const DeviceContext* context = contexts->Find(printer.hDC))
                    offset = context->printableAreaMm().topLeft();
            const QImage sheet = CalibrationSheet(
                {printer.DeviceName, QSizeF(printer.PaperWidth, printer.PaperHeight), offset});
            PictureHolder holder;
            holder.SetPicture(*w.deviceContexts, sheet);
            // The sheet is made for the paper's width and height and is printed at 0, 0 in that
            // same size, so its marks are not scaled.
            result =
                PrintPicture({*w.deviceContexts, printer, *w.debugLog, QStringLiteral("較正用紙")},
                             holder, 0, 0, printer.PaperWidth, printer.PaperHeight);
            holder.Clear();
        }
        if (result == 0)
            w.messageBoxes->Show(QStringLiteral("印刷処理で失敗しました。"), ProgramCaption(),
                                 MessageIcon::Exclamation);
    } catch (const Error& error) {
        w.showErrorReport(error, LocationLine(QStringLiteral("PrintCalibrationSheet")));
    }
}

} // namespace quorrel
