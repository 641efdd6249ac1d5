// The paper, orientation and copies chosen in the printer dialog are kept per printer in the
// program's own state file and come back when that printer is selected at the next start; the
// settings file stays exactly as it is without them.
#include "app/frm_main.h"
#include "app/state_file.h"
#include "platform/printing/dev_mode.h"
#include "print/printer_state.h"
#include "print_fixture.h"

#include <QLabel>
#include <QTemporaryDir>

namespace quorrel::test {
namespace {

QPageSize PdfPageSize(const QString& key) {
    QtSpooler spooler;
    for (const QPageSize& size :
         spooler.Describe(QtSpooler::PdfPrinterName()).value_or(QueueDescription{}).pageSizes)
        if (size.key() == key || size.name() == key)
            return size;
    ADD_FAILURE() << "no size " << key.toStdString();
    return {};
}

class RememberedPrinterTest : public CupsTest {
  protected:
    // One start of the program on the PDF printer with the state file (or none), optionally
    // with a choice in the printer dialog, then its end; the settings file it leaves.
    QByteArray Run(const QString& stateFile, const std::optional<DialogChoice>& choice,
                   const QString& savedPrinter = QtSpooler::PdfPrinterName()) {
        MakeProgram("PrinterName=" + savedPrinter.toUtf8());
        folder().services().stateFile = stateFile;
        EXPECT_TRUE(window().Form_Load({}));
        if (choice) {
            m_dialogs->Choose(*choice);
            EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));
        }
        started = window().printer().MyPrinter;
        caption = window().lblPaperSize()->text();
        printerLine = window().lblPrinterName()->text();
        window().cmdExit_Click();
        return folder().read(QStringLiteral("Quorrel.ini"));
    }

    DialogChoice LLandscapeTwoCopies() const {
        DialogChoice c;
        c.device = QtSpooler::PdfPrinterName();
        c.pageSize = PdfPageSize(QStringLiteral("L判"));
        c.orientation = DMORIENT_LANDSCAPE;
        c.copies = 2;
        return c;
    }

    QTemporaryDir state;
    PrinterRecord started;
    QString caption;
    QString printerLine; // the printer's name beside the layout
};

TEST_F(RememberedPrinterTest, PaperOrientationAndCopiesComeBackAtTheNextStart) {
    const QString file = state.filePath(QStringLiteral("Quorrel/state.ini"));
    Run(file, LLandscapeTwoCopies());
    ASSERT_EQ(started.PaperSize, 281);

    Run(file, std::nullopt);
    EXPECT_EQ(started.DeviceName, QtSpooler::PdfPrinterName());
    EXPECT_EQ(started.PaperSize, 281);
    EXPECT_EQ(started.Orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(started.Copies, 2);
    EXPECT_EQ(caption, QStringLiteral("用紙サイズ:L判 横 (127x89)"));
    EXPECT_EQ(printerLine, QStringLiteral("プリンタ: ") + QtSpooler::PdfPrinterName());
    // The record is kept without the PDF printer's output file.
    EXPECT_FALSE(StateFile(file).PrinterSettings(QtSpooler::PdfPrinterName()).isEmpty());
}

// Files of an earlier version name the PDF printer by its former name: the settings file's
// printer and the state file's record under that name still come back; the settings file is
// then written with the printer's name of today.
TEST_F(RememberedPrinterTest, RecordsUnderThePdfPrintersFormerNameComeBack) {
    const QString first = state.filePath(QStringLiteral("first/state.ini"));
    Run(first, LLandscapeTwoCopies());
    const QByteArray record = StateFile(first).PrinterSettings(QtSpooler::PdfPrinterName());
    ASSERT_FALSE(record.isEmpty());
    const QString former = state.filePath(QStringLiteral("former/state.ini"));
    StateFile(former).SetPrinterSettings(QStringLiteral("Quorrel PDF"), record);

    for (const QString& saved : {QStringLiteral("Quorrel PDF"), QtSpooler::PdfPrinterName()}) {
        const QByteArray settings = Run(former, std::nullopt, saved);
        EXPECT_EQ(started.DeviceName, QtSpooler::PdfPrinterName()) << saved.toStdString();
        EXPECT_EQ(started.PaperSize, 281) << saved.toStdString();
        EXPECT_EQ(started.Orientation, DMORIENT_LANDSCAPE) << saved.toStdString();
        EXPECT_EQ(started.Copies, 2) << saved.toStdString();
        EXPECT_TRUE(
            settings.endsWith("PrinterName=" + QtSpooler::PdfPrinterName().toUtf8() + "\r\n"))
            << settings.toStdString();
    }
}

TEST_F(RememberedPrinterTest, TheSettingsFileIsTheSameWithOrWithoutTheState) {
    const QByteArray without = Run(QString(), LLandscapeTwoCopies());
    const QByteArray with =
        Run(state.filePath(QStringLiteral("Quorrel/state.ini")), LLandscapeTwoCopies());
    EXPECT_EQ(with, without);
}

// Another printer's record, a damaged one and none at all: the driver's defaults.
TEST_F(RememberedPrinterTest, WithoutAUsableRecordThePrinterStartsWithItsDefaults) {
    const QString file = state.filePath(QStringLiteral("state.ini"));
    StateFile(file).SetPrinterSettings(QStringLiteral("SheetB"), QByteArray(200, '\x7f'));
    Run(file, std::nullopt);
    EXPECT_EQ(started.PaperSize, 9); // A4
    EXPECT_EQ(started.Orientation, DMORIENT_PORTRAIT);

    StateFile(file).SetPrinterSettings(QtSpooler::PdfPrinterName(), QByteArray("short"));
    Run(file, std::nullopt);
    EXPECT_EQ(started.PaperSize, 9);
    EXPECT_EQ(started.Copies, 1);
}

} // namespace
} // namespace quorrel::test
