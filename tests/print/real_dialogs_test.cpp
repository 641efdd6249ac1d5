// The real printer dialogs, driven through a timer while they run: Qt's print dialog (in
// Japanese) and the program's print-setup dialog.
#include "app/frm_main.h"
#include "platform/print_setup_dialog.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/printer_settings.h"
#include "platform/system/error.h"
#include "print/printer_state.h"
#include "print_fixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace quorrel::test {
namespace {

// Opens the actual dialogs and operates their widgets from a callback, then checks what reached
// the printer record, the label and the device context. WhenShown must be called before the
// command, since the command blocks until its dialog closes. The callback runs while the dialog is
// open and has to close it on every path, or the command would not return. Lists read from the
// widgets are copied into locals outside the callback and checked once the dialog is gone.
class RealDialogTest : public RealDialogsTest {
  protected:
    const PrinterRecord& my() { return window().printer().MyPrinter; }
};

TEST_F(RealDialogTest, PrintSetupDialogChangesPaperAndOrientation) {
    QStringList printers;
    QStringList papers;
    WhenShown<PrintSetupDialog>([&](PrintSetupDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("プリンタの設定"));
        EXPECT_EQ(d->parentWidget(), &window()); // it opens over the main window
        EXPECT_EQ(d->buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
        EXPECT_EQ(d->buttons->button(QDialogButtonBox::Cancel)->text(),
                  QStringLiteral("キャンセル"));
        for (int i = 0; i < d->printerName->count(); ++i)
            printers << d->printerName->itemText(i);
        EXPECT_EQ(d->printerName->currentText(), SheetA);
        EXPECT_EQ(d->paperSize->currentText(), QStringLiteral("A4"));
        EXPECT_TRUE(d->portrait->isChecked());
        // findText gives -1 for a missing entry, which would clear the selection; the paper code
        // checked below would then not be 11.
        d->paperSize->setCurrentIndex(d->paperSize->findText(QStringLiteral("A5")));
        d->landscape->setChecked(true);
        for (int i = 0; i < d->paperSize->count(); ++i)
            papers << d->paperSize->itemText(i);
        d->buttons->button(QDialogButtonBox::Ok)->click();
    });
    window().cmdPrinterProperty()->click();

    // Asks for the three known printers without demanding an exact list, so further entries don't
    // fail the test.
    EXPECT_TRUE(printers.contains(SheetA) && printers.contains(SheetB) &&
                printers.contains(QtSpooler::PdfPrinterName()))
        << printers.join(u',').toStdString();
    EXPECT_TRUE(papers.contains(QStringLiteral("L 89x127mm")));
    EXPECT_EQ(my().PaperSize, 11);
    EXPECT_EQ(my().Orientation, DMORIENT_LANDSCAPE);
    // Landscape swaps the sides of SheetA's A5, from 135 x 185 to 185 x 135.
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:A5 横 (185x135)"));
}

TEST_F(RealDialogTest, PrintSetupDialogOffersTheSizesOfTheChosenPrinter) {
    QStringList papers;
    WhenShown<PrintSetupDialog>([&](PrintSetupDialog* d) {
        // Must come before the paper list is read, because choosing a printer refills that list.
        d->printerName->setCurrentText(SheetB);
        for (int i = 0; i < d->paperSize->count(); ++i)
            papers << d->paperSize->itemText(i);
        d->paperSize->setCurrentIndex(d->paperSize->findText(QStringLiteral("US Legal")));
        d->buttons->button(QDialogButtonBox::Ok)->click();
    });
    window().cmdPrinterProperty()->click();
    EXPECT_TRUE(papers.contains(QStringLiteral("US Legal")));
    // This size belongs to SheetA, so its absence shows that the list was replaced and not merely
    // extended.
    EXPECT_FALSE(papers.contains(QStringLiteral("L 89x127mm")));
    EXPECT_EQ(my().DeviceName, SheetB);
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:リーガル 縦 (203x330)"));
}

TEST_F(RealDialogTest, PrintSetupDialogCancelChangesNothing) {
    const std::intptr_t dc = my().hDC;
    WhenShown<PrintSetupDialog>([](PrintSetupDialog* d) {
        // Changes something first, so that Cancel has a choice to discard; otherwise the
        // orientation check would prove nothing.
        d->landscape->setChecked(true);
        d->buttons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_EQ(my().hDC, dc);
    EXPECT_EQ(my().Orientation, DMORIENT_PORTRAIT);
}

TEST_F(RealDialogTest, PrintDialogInJapaneseSwitchesPrinterAndCopies) {
    QStringList entries;
    WhenShown<QPrintDialog>([&](QPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("印刷"));
        EXPECT_EQ(d->parentWidget(), &window());
        // Qt's dialog gives no access to its fields, so they are found by the object names of its
        // internal widgets. A Qt that names them differently yields null here.
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies"));
        if (!printers || !copies) {
            ADD_FAILURE() << "the dialog's printer list or copies field is missing";
            // Closes the dialog before leaving. A fatal assertion would return from the callback
            // with the dialog still open, and ShowPrinter would go on waiting.
            d->reject();
            return;
        }
        for (int i = 0; i < printers->count(); ++i)
            entries << printers->itemText(i);
        EXPECT_EQ(printers->currentText(), SheetA);
        printers->setCurrentIndex(printers->findText(SheetB));
        copies->setValue(2);
        d->accept();
    });
    EXPECT_NO_THROW(window().printer().ShowPrinter(PrintDialogFlags));

    EXPECT_TRUE(entries.contains(SheetA) && entries.contains(SheetB))
        << entries.join(u',').toStdString();
    EXPECT_TRUE(entries.contains(QtSpooler::PdfPrinterName())) << entries.join(u',').toStdString();
    EXPECT_EQ(my().DeviceName, SheetB);
    // The copy count must arrive both in MyPrinter and in the raw record.
    EXPECT_EQ(my().Copies, 2);
    EXPECT_EQ(DevModeInt16(window().printer().bytDevMode, DevModeOffset::Copies), 2);
}

// The print-to-file entry stands for the PDF printer, with the proposed output file.
TEST_F(RealDialogTest, PrintDialogFileEntryIsThePdfPrinter) {
    QTemporaryDir documents;
    const QString file = documents.filePath(QStringLiteral("photo.pdf"));
    // The function returns a reference, so the path is captured by value: the reference then
    // points into the stored closure and stays valid as long as defaultOutputFile holds it.
    window().printer().defaultOutputFile = [file]() -> const QString& { return file; };
    QString shownFile;
    WhenShown<QPrintDialog>([&](QPrintDialog* d) {
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !fileName) {
            ADD_FAILURE() << "the dialog's printer list or file field is missing";
            d->reject();
            return;
        }
        printers->setCurrentIndex(printers->findText(QtSpooler::PdfPrinterName()));
        // Read only after the PDF entry is selected, since the proposed file belongs to that
        // entry.
        shownFile = fileName->text();
        d->accept();
    });
    EXPECT_NO_THROW(window().printer().ShowPrinter(PrintDialogFlags));

    EXPECT_EQ(shownFile, file);
    EXPECT_EQ(my().DeviceName, QtSpooler::PdfPrinterName());
    // ShowPrinter updates the record but not the preview, which is left to the printer-settings
    // command. The label therefore still shows SheetA's A4 while PaperWidth is already 210.
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:A4 縦 (197x272)"))
        << "the print dialog does not refresh the preview";
    EXPECT_EQ(my().PaperWidth, 210);
    // Turns the numeric handle back into its context. The cast is unchecked and relies on this
    // fixture using PrinterDeviceContexts as its service.
    DeviceContext* dc =
        static_cast<PrinterDeviceContexts&>(*window().services().deviceContexts).Find(my().hDC);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->printer().outputFileName(), file);
}

// The entries of a list that are not queues of the scheduler: the built-in printer's.
QStringList OwnPrinters(const QStringList& entries) {
    // Qt lists only the scheduler's queues here, so whatever else a list contains is the program's
    // own. Empty entries are dropped as well, such as the one that splitting text after its last
    // newline produces.
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    QStringList own;
    for (const QString& entry : entries)
        if (!entry.isEmpty() && !queues.contains(entry))
            own << entry;
    return own;
}

// The printer-settings dialog, the print dialog and quorrel-print's printer list name the
// built-in printer alike.
TEST_F(RealDialogTest, TheBuiltInPrinterHasOneNameInEveryList) {
    QStringList setupEntries;
    WhenShown<PrintSetupDialog>([&](PrintSetupDialog* d) {
        for (int i = 0; i < d->printerName->count(); ++i)
            setupEntries << d->printerName->itemText(i);
        d->buttons->button(QDialogButtonBox::Cancel)->click();
    });
    window().cmdPrinterProperty()->click();

    QStringList printEntries;
    WhenShown<QPrintDialog>([&](QPrintDialog* d) {
        // If the list is missing, printEntries stays empty and the comparison below fails, while
        // reject() is still reached and closes the dialog.
        if (auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers")))
            for (int i = 0; i < printers->count(); ++i)
                printEntries << printers->itemText(i);
        d->reject();
    });
    // Rejecting the dialog surfaces as an Error from ShowPrinter, so the throw is expected here.
    EXPECT_THROW(window().printer().ShowPrinter(PrintDialogFlags), Error);

    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool runs as a separate process and is pointed at the private scheduler through its
    // environment; otherwise it could list the queues of the machine's own scheduler, which
    // OwnPrinters wouldn't filter out.
    env.insert(QStringLiteral("CUPS_SERVER"), cupsd().server());
    list.setProcessEnvironment(env);
    list.start(QStringLiteral(QUORREL_BIN_DIR "/quorrel-print"),
               {QStringLiteral("--list-printers")});
    ASSERT_TRUE(list.waitForFinished(60000));
    QStringList listed;
    // Skips the first two characters of each output line and keeps the text up to the first tab,
    // which is the printer name.
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n'))
        listed << line.mid(2).section(u'\t', 0, 0);

    // The lists are compared for equality, so a second name for the built-in printer, or the same
    // name twice, fails as well.
    const QStringList expected{QtSpooler::PdfPrinterName()};
    EXPECT_EQ(OwnPrinters(setupEntries), expected) << setupEntries.join(u',').toStdString();
    EXPECT_EQ(OwnPrinters(printEntries), expected) << printEntries.join(u',').toStdString();
    EXPECT_EQ(OwnPrinters(listed), expected) << listed.join(u',').toStdString();
}

} // namespace
} // namespace quorrel::test
