// The main window on the built-in PDF printer with A4 paper, in portrait or (with
// "--landscape") in landscape, for a screenshot of the paper preview, optionally with a
// printer dialog or the options dialog open over it. Runs until it is closed or sent SIGTERM.
#include "app/frm_main.h"
#include "app/signals.h"
#include "app/translation.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_open_dialog.h"
#include "platform/qt_printer_dialogs.h"
#include "platform/system/error.h"
#include "printing/qt_spooler.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

namespace {

// Confirms the dialog once with A4 landscape on the PDF printer.
class LandscapeDialog : public quorrel::PrinterDialogs {
  public:
    explicit LandscapeDialog(quorrel::Spooler& spooler) : m_spooler(spooler) {}
    bool PrintDlg(quorrel::PrintDialogRecord& record) override {
        quorrel::DialogChoice choice;
        choice.device = quorrel::QtSpooler::PdfPrinterName();
        choice.pageSize = QPageSize(QPageSize::A4);
        choice.orientation = quorrel::DMORIENT_LANDSCAPE;
        return quorrel::CompleteDialogRecord(m_spooler, choice, record);
    }

  private:
    quorrel::Spooler& m_spooler;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quorrel::InstallJapaneseTranslation(app);
    const bool landscape = QCoreApplication::arguments().contains(QStringLiteral("--landscape"));

    quorrel::Services services;
    // Run as the program in the build's program folder, beside the bridge library.
    services.executablePath =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Quorrel");
    services.messageBoxes = std::make_unique<quorrel::QtMessageBoxes>();
    services.folderBrowser = std::make_unique<quorrel::QtFolderBrowser>();
    services.openDialogs = std::make_unique<quorrel::QtOpenDialogs>();
    services.endProgram = [] { QCoreApplication::exit(0); };
    quorrel::QtPrinterDialogs* realDialogs = &quorrel::UseRealPrinting(services);
    if (landscape) {
        services.printerDialogs = std::make_unique<LandscapeDialog>(*services.spooler);
        realDialogs = nullptr;
    }
    quorrel::FrmMain window(services);
    if (realDialogs)
        realDialogs->setOwner(&window);
    quorrel::EndProgramOnTerminationSignals(&window);
    if (!window.Form_Load({}))
        return 1;
    if (landscape)
        window.PrinterProperty(quorrel::PrinterSetupDialogFlags);
    window.show();
    // "--setup": the print-setup dialog over the window; "--print": the print dialog.
    if (QCoreApplication::arguments().contains(QStringLiteral("--setup")))
        QTimer::singleShot(0, &window,
                           [&window] { window.PrinterProperty(quorrel::PrinterSetupDialogFlags); });
    if (QCoreApplication::arguments().contains(QStringLiteral("--print")))
        QTimer::singleShot(0, &window, [&window] {
            try {
                window.printer().ShowPrinter(quorrel::PrintDialogFlags);
            } catch (const quorrel::Error& e) {
                QTextStream(stderr) << "the print dialog ended with " << e.number() << Qt::endl;
            }
        });
    // "--options": the options dialog over the window.
    if (QCoreApplication::arguments().contains(QStringLiteral("--options")))
        QTimer::singleShot(0, &window, [&window] { window.cmdOption()->click(); });
    QTextStream(stdout) << "shown" << Qt::endl;
    return app.exec();
}
