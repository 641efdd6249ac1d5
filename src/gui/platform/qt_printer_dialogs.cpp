/*
 * Runs the print or the print-setup dialog for a PrintDialogRecord and writes the outcome back to
 * it. PrintDlg turns the record into a queue and page settings, the flags select the dialog, and
 * either dialog yields a DialogChoice that CompleteDialogRecord applies to the record. In the
 * print dialog the PDF printer is Qt's print-to-file entry, so its name and output format are
 * translated on the way in and on the way out.
 */
#include "platform/qt_printer_dialogs.h"

#include "platform/print_setup_dialog.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/dev_names.h"
#include "platform/printing/printer_settings.h"
#include "printing/qt_spooler.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace quorrel {
namespace {

// The print dialog's print-to-file entry stands for the PDF printer: it gets that printer's
// name, so the print dialog lists the printer as every other list does.
void NameTheFileEntry(QPrintDialog& dialog) {
    // The combo box belongs to Qt's dialog and is reached by its object name; where there is none,
    // the entry keeps Qt's text.
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!printers)
        return;
    // The entry is looked up by the text Qt itself shows, in the current translation. Once renamed
    // it is no longer found, so a repeated call changes nothing.
    const int entry = printers->findText(
        QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"), Qt::MatchExactly);
    if (entry >= 0)
        printers->setItemText(entry, QtSpooler::PdfPrinterName());
}

// The dialog adds its entries while it is being shown.
class PrintDialog : public QPrintDialog {
  public:
    using QPrintDialog::QPrintDialog;
    // The base call comes first because it adds the entries; renaming before it would find nothing
    // to rename.
    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (visible)
            NameTheFileEntry(*this);
    }
};

// Carries the settings into a QPrinter, lets the dialog edit that, and reads the choice back from
// it. On cancel it returns false and leaves choice untouched.
bool RunPrintDialog(const QueueDescription& queue, const PageSettings& settings,
                    const PrintDialogRecord& record, QWidget* owner, DialogChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    if (queue.pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.outputFile);
    } else {
        printer.setPrinterName(queue.name);
    }
    printer.setPageSize(settings.pageSize);
    printer.setPageOrientation(settings.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    printer.setCopyCount(settings.copies);
    printer.setCollateCopies(settings.collate);

    PrintDialog dialog(&printer, owner);
    // One page of one picture: no page range. Print-to-file is the PDF printer here.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    // The flag forbids a selection, so the option is added only when the flag is clear.
    if (!(record.flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // Propose the PDF printer's file also while a queue is chosen (giving the QPrinter an
    // output file would choose the file entry).
    if (!queue.pdf)
        if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            fileName->setText(settings.outputFile);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // The output format, not queue.pdf, tells what was chosen, since the user may have switched
    // between a queue and the file entry.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    choice.device = toFile ? QtSpooler::PdfPrinterName() : printer.printerName();
    choice.pageSize = printer.pageLayout().pageSize();
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? DMORIENT_LANDSCAPE
                             : DMORIENT_PORTRAIT;
    // The count must fit 16 bits and be at least one: 40000 becomes 32767, and 0 becomes 1.
    choice.copies = static_cast<std::int16_t>(std::clamp(printer.copyCount(), 1, 32767));
    choice.collate = printer.collateCopies();
    // For a queue the proposed file name is kept rather than lost.
    choice.outputFile = toFile ? printer.outputFileName() : settings.outputFile;
    return true;
}

} // namespace

bool QtPrinterDialogs::PrintDlg(PrintDialogRecord& record) {
    // A queue that can no longer be described gives way to the default printer; without that one
    // either, no dialog opens and the result is false.
    std::optional<QueueDescription> queue =
        m_spooler.Describe(ReadDevNames(record.devNames).device);
    if (!queue)
        queue = m_spooler.Describe(m_spooler.DefaultPrinterName());
    if (!queue)
        return false;
    PageSettings settings = ReadPageSettings(*queue, record.devMode);
    if (!record.defaultOutputFile.isEmpty())
        settings.outputFile = record.defaultOutputFile;

    DialogChoice choice;
    if (record.flags & PD_PRINTSETUP) {
        PrintSetupDialog dialog(m_spooler, *queue, settings, m_owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.choice();
    } else if (!RunPrintDialog(*queue, settings, record, m_owner, choice)) {
        return false;
    }
    // Reached only after OK; a cancelled dialog has already returned false.
    return CompleteDialogRecord(m_spooler, choice, record);
}

} // namespace quorrel
