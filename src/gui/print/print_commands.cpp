#include "app/error_report.h"
#include "app/frm_main.h"
#include "app/program_names.h"
#include "app/state_file.h"
#include "common/error_numbers.h"
#include "layout/layout_text.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/system/error.h"
#include "platform/wait_cursor.h"
#include "print/picture_box.h"
#include "print/print_job.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace quorrel {
namespace {

// The PDF printer's output file: the picture's base name with ".pdf" in the user's documents
// folder, or in the home folder when there is no documents folder (a new account may have
// none; nothing is created for it); the program's caption stands in for a picture without a
// base name, or none.
QString DefaultPdfOutputFile(const QString& pictureFileName) {
    const QString base = QFileInfo(pictureFileName).completeBaseName();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder + QStringLiteral("/") + (base.isEmpty() ? ProgramCaption() : base) +
           QStringLiteral(".pdf");
}

} // namespace

// Start-up: select the saved printer (or the default printer), create its device context,
// read its paper and show it; with no printer at all, say so and carry on.
void FrmMain::SelectSavedPrinter(QString name) {
    if (printer.SelectPrinter(name)) {
        printer.CreatePrinterDC();
        printer.ReadPaperSize();
        ShowPaper();
    } else {
        services.messageBoxes->Show(
            QStringLiteral("利用できるプリンタがありません。\r\n"
                           "まずはプリンタドライバをインストールして下さい。"),
            ProgramCaption(), MessageIcon::Critical);
    }
}

// Shutdown: release the printer's device context.
void FrmMain::ReleasePrinter() {
    printer.ReleasePrinter();
}

void FrmMain::ConnectPrinterCommands() {
    printer.Attach({services.spooler.get(), services.deviceContexts.get(),
                    services.printerDialogs.get(), services.messageBoxes.get(), &debugLog,
                    services.beep});
    printer.defaultOutputFile = [this] { return DefaultPdfOutputFile(pictureFileName); };
    if (!services.stateFile.isEmpty()) {
        printer.rememberedSettings = [file = services.stateFile](const QString& name) {
            return StateFile(file).PrinterSettings(name);
        };
        printer.rememberSettings = [file = services.stateFile](const QString& name,
                                                               const QByteArray& record) {
            StateFile(file).SetPrinterSettings(name, record);
        };
    }
    connect(cmdPrinterProperty, &QPushButton::clicked, this,
            [this] { PrinterProperty(PrinterSetupDialogFlags); });
    connect(cmdPrintout, &QPushButton::clicked, this, [this] { cmdPrintout_Click(); });
}

// The printer-settings command: the printer dialog, then the preview of the (new) paper.
bool FrmMain::PrinterProperty(std::int32_t flags) {
    try {
        printer.ShowPrinter(flags);
        ShowPaper();
        return true;
    } catch (const Error& error) {
        // The copy is held only while the job runs, also when a text or the job failed.
        picPicture->holder.Clear();
        if (error.number() != ErrorNumber::Cancelled)
            ShowErrorReport(error, LocationLine(QStringLiteral("PrinterProperty")));
        return false;
    }
}

// The print command: the print dialog, then the picture into the rectangle of the four texts.
void FrmMain::cmdPrintout_Click() {
    try {
        if (!imgPicture->hasPicture()) {
            services.messageBoxes->Show(QStringLiteral("印刷する画像が選択されていません。\r\n"
                                                       "画像を指定してください。"),
                                        ProgramCaption(), MessageIcon::Critical);
            return;
        }
        printer.ShowPrinter(PrintDialogFlags);
        std::int32_t result = 0;
        {
            // From here the job runs without returning to the event loop. The cursor comes back
            // before any message, also when the job fails.
            const WaitCursor wait;
            // The full-resolution picture, never the preview's copy, and a JPEG file's own
            // bytes for a printer that takes them as they are (the picture is then not
            // decoded at all).
            picPicture->holder.SetPicture(*services.deviceContexts, imgPicture->picture());
            const float x = ReadMillimetres(txtPicX->text());
            const float y = ReadMillimetres(txtPicY->text());
            const float w = ReadMillimetres(txtPicW->text());
            const float h = ReadMillimetres(txtPicH->text());
            result =
                PrintPicture({*services.deviceContexts, printer.MyPrinter, debugLog, windowTitle()},
                             picPicture->holder, x, y, w, h);
        }
        if (result == 0)
            services.messageBoxes->Show(QStringLiteral("印刷処理で失敗しました。"),
                                        ProgramCaption(), MessageIcon::Exclamation);
        ReleasePrintedPicture();
    } catch (const Error& error) {
        // The copy is held only while the job runs, also when a text or the job failed.
        ReleasePrintedPicture();
        if (error.number() != ErrorNumber::Cancelled)
            ShowErrorReport(error, LocationLine(QStringLiteral("cmdPrintout_Click")));
    }
}

// After a print the window holds the picture as before it: the holder's copy goes, and so
// does a full-resolution bitmap that the print had decoded (the preview keeps its own copy).
void FrmMain::ReleasePrintedPicture() {
    picPicture->holder.Clear();
    if (imgPicture->hasPicture())
        imgPicture->picture()->ReleaseFullImage();
}

void FrmMain::ShowPaper() {
    const PrinterRecord& p = printer.MyPrinter;
    layout->model().ShowPaper({p.PaperWidth, p.PaperHeight, p.PaperSize, p.Orientation});
}

} // namespace quorrel
