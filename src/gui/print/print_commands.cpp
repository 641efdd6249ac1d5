#include "app/error_report.h"
#include "app/frm_main.h"
#include "layout/paper_preview.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/printer_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace quorrel {
namespace {

// The PDF printer's output file: the picture's base name with ".pdf" in the user's documents
// folder. The picture's file name is the part of the caption after "Lunavell - ".
QString DefaultPdfOutputFile(const QString& caption) {
    const QString prefix = QStringLiteral("Lunavell - ");
    const QString base = caption.startsWith(prefix)
                             ? QFileInfo(caption.mid(prefix.size())).completeBaseName()
                             : QStringLiteral("Lunavell");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/") + (base.isEmpty() ? QStringLiteral("Lunavell") : base) +
           QStringLiteral(".pdf");
}

} // namespace

// Start-up: select the saved printer (or the default printer), create its device context,
// read its paper and show it; with no printer at all, say so and carry on.
void FrmMain::SelectSavedPrinter() {
    QString name =
        ReadSetting(SettingsFilePath(), QStringLiteral("Option"), QStringLiteral("PrinterName"));
    if (printer.SelectPrinter(this, name)) {
        printer.CreatePrinterDC();
        printer.ReadPaperSize();
        ShowPaper();
    } else {
        services.messageBoxes->Show(
            QStringLiteral("利用できるプリンタがありません。\r\n"
                           "まずはプリンタドライバをインストールして下さい。"),
            QStringLiteral("Lunavell"), MessageIcon::Critical);
    }
}

// Shutdown: release the printer's device context.
void FrmMain::ReleasePrinter() {
    printer.ReleasePrinter();
}

void FrmMain::ConnectPrinterCommands() {
    services.UseRealPrintingWhereUnset();
    printer.Attach({services.spooler.get(), services.deviceContexts.get(),
                    services.printerDialogs.get(), services.messageBoxes.get(), &debugLog,
                    services.beep});
    printer.defaultOutputFile = [this] { return DefaultPdfOutputFile(windowTitle()); };
    connect(cmdPrinterProperty, &QPushButton::clicked, this, [this] {
        PrinterProperty(PD_PRINTSETUP | PD_USEDEVMODECOPIESANDCOLLATE | PD_DISABLEPRINTTOFILE);
    });
}

// The printer-settings command: the printer dialog, then the preview of the (new) paper.
bool FrmMain::PrinterProperty(std::int32_t flags) {
    try {
        printer.ShowPrinter(flags, this);
        ShowPaper();
        return true;
    } catch (const Error& error) {
        if (error.number() != ErrorNumber::Cancelled)
            ShowErrorReport(error, LocationLine(QStringLiteral("PrinterProperty")));
        return false;
    }
}

void FrmMain::ShowPaper() {
    const PrinterRecord& p = printer.MyPrinter;
    quorrel::ShowPaper({picPaper, sclPicX, sclPicY, lblPaperSize}, *layout,
                       {p.PaperWidth, p.PaperHeight, p.PaperSize, p.Orientation});
}

} // namespace quorrel
