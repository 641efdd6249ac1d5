#include "print/print_commands.h"

#include "app/error_report.h"
#include "app/program_names.h"
#include "common/error_numbers.h"
#include "layout/layout_text.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/system/error.h"
#include "platform/wait_cursor.h"
#include "print/job_watch.h"
#include "print/print_job.h"
#include "print/printed_picture_box.h"
#include "print/printer_state.h"
#include "printing/printer_calibration.h"
#include "printing/printer_device_context.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace quorrel {
QString DefaultPdfOutputFile(const QString& pictureFileName) {
    const QString base = QFileInfo(pictureFileName).completeBaseName();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder + QStringLiteral("/") + (base.isEmpty() ? ProgramCaption() : base) +
           QStringLiteral(".pdf");
}

PrinterSettingsCommand::PrinterSettingsCommand(const PrintWindow& window) : m_window(window) {}

void PrinterSettingsCommand::SelectSavedPrinter(QString name) {
    PrinterState& printer = *m_window.printer;
    if (printer.SelectPrinter(name)) {
        printer.CreatePrinterDC();
        printer.ReadPaperSize();
        ShowPaper();
    } else {
        m_window.messageBoxes->Show(
            QStringLiteral("利用できるプリンタがありません。\r\n"
                           "まずはプリンタドライバをインストールして下さい。"),
            ProgramCaption(), MessageIcon::Critical);
    }
}

// The printer-settings command: the printer dialog, then the preview of the (new) paper.
bool PrinterSettingsCommand::PrinterProperty(std::int32_t flags) {
    try {
        m_window.printer->ShowPrinter(flags);
        ShowPaper();
        return true;
    } catch (const Error& error) {
        // The copy is held only while the job runs, also when a text or the job failed.
        m_window.picPicture->holder.Clear();
        if (error.number() != ErrorNumber::Cancelled)
            m_window.showErrorReport(error, LocationLine(QStringLiteral("PrinterProperty")));
        return false;
    }
}

// The print command: the print dialog, then the picture into the rectangle of the four texts.
PrintCommand::PrintCommand(const PrintWindow& window) : m_window(window) {}

PrintCommand::~PrintCommand() = default;

void PrintCommand::cmdPrintout_Click() {
    const PrintWindow& w = m_window;
    try {
        if (!w.imgPicture->hasPicture()) {
            w.messageBoxes->Show(QStringLiteral("印刷する画像が選択されていません。\r\n"
                                                "画像を指定してください。"),
                                 ProgramCaption(), MessageIcon::Critical);
            return;
        }
        w.printer->ShowPrinter(PrintDialogFlags);
        std::int32_t result = 0;
        {
            // From here the job runs without returning to the event loop. The cursor comes back
            // before any message, also when the job fails.
            const WaitCursor wait;
            // The full-resolution picture, never the preview's copy, and a JPEG file's own
            // bytes for a printer that takes them as they are (the picture is then not
            // decoded at all).
            w.picPicture->holder.SetPicture(*w.deviceContexts, w.imgPicture->picture());
            using Field = LayoutModel::Field;
            const LayoutModel& model = w.layout->model();
            const RectangleMm asked{
                ReadMillimetres(model.text(Field::X)), ReadMillimetres(model.text(Field::Y)),
                ReadMillimetres(model.text(Field::W)), ReadMillimetres(model.text(Field::H))};
            // The printer's own error on paper, as its user measured it, is taken out.
            const RectangleMm r =
                Calibrated(PrinterCalibration(w.stateFile, w.printer->MyPrinter), asked);
            result = PrintPicture(
                {*w.deviceContexts, w.printer->MyPrinter, *w.debugLog, w.window->windowTitle()},
                w.picPicture->holder, r.X, r.Y, r.W, r.H);
        }
        if (result == 0) {
            const QString cause = FailureCause();
            w.messageBoxes->Show(QStringLiteral("印刷処理で失敗しました。") +
                                     (cause.isEmpty() ? QString() : QStringLiteral("\r\n") + cause),
                                 ProgramCaption(), MessageIcon::Exclamation);
        } else {
            WatchJob();
        }
        ReleasePrintedPicture();
    } catch (const Error& error) {
        // The copy is held only while the job runs, also when a text or the job failed.
        ReleasePrintedPicture();
        if (error.number() != ErrorNumber::Cancelled)
            w.showErrorReport(error, LocationLine(QStringLiteral("cmdPrintout_Click")));
    }
}

QString PrintCommand::FailureCause() const {
    const auto* contexts = dynamic_cast<const PrinterDeviceContexts*>(m_window.deviceContexts);
    const DeviceContext* dc = contexts ? contexts->Find(m_window.printer->MyPrinter.hDC) : nullptr;
    return dc ? dc->lastFailure() : QString();
}

void PrintCommand::WatchJob() {
    const auto* contexts = dynamic_cast<const PrinterDeviceContexts*>(m_window.deviceContexts);
    const DeviceContext* dc = contexts ? contexts->Find(m_window.printer->MyPrinter.hDC) : nullptr;
    if (!dc || dc->lastJob() <= 0)
        return;
    std::erase_if(m_jobWatches, [](const auto& watch) { return !watch->watching(); });
    MessageBoxes* messages = m_window.messageBoxes;
    m_jobWatches.push_back(std::make_unique<JobWatch>(
        dc->lastJob(), dc->queue().name, [messages](const QString& text) {
            messages->Show(text, ProgramCaption(), MessageIcon::Exclamation);
        }));
}

// After a print the window holds the picture as before it: the holder's copy goes, and so
// does a full-resolution bitmap that the print had decoded (the preview keeps its own copy).
void PrintCommand::ReleasePrintedPicture() {
    m_window.picPicture->holder.Clear();
    if (m_window.imgPicture->hasPicture())
        m_window.imgPicture->picture()->ReleaseFullImage();
}

void PrinterSettingsCommand::ShowPaper() {
    const PrinterRecord& p = m_window.printer->MyPrinter;
    // The sheet around the printable area, as the printer's device context lays it out.
    WindowLayout::SheetBorders borders;
    if (const auto* contexts = dynamic_cast<const PrinterDeviceContexts*>(m_window.deviceContexts))
        if (const DeviceContext* context = contexts->Find(p.hDC)) {
            const QRectF area = context->printableAreaMm();
            QSizeF sheet = context->settings().pageSize.size(QPageSize::Millimeter);
            if (context->settings().orientation == DMORIENT_LANDSCAPE)
                sheet.transpose();
            borders = {std::max(0.0, area.left()), std::max(0.0, area.top()),
                       std::max(0.0, sheet.width() - area.left() - p.PaperWidth),
                       std::max(0.0, sheet.height() - area.top() - p.PaperHeight)};
        }
    m_window.layout->SetSheetBorders(borders);
    m_window.layout->model().ShowPaper({p.PaperWidth, p.PaperHeight, p.PaperSize, p.Orientation});
}

} // namespace quorrel
