#pragma once

#include "platform/dialogs/printer_dialogs.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"
#include "support/private_cupsd.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace quorrel::test {

// The queues of the private scheduler: SheetA (A4 by default, the default printer) and
// SheetB (US Letter by default).
inline const QString SheetA = QStringLiteral("SheetA");
inline const QString SheetB = QStringLiteral("SheetB");

QString FixturePath(const QString& name);

// A paper's orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE) as a word of a case's name.
const char* OrientationName(std::int16_t orientation);

// A printer dialog that answers as the test says. The answer gets the record the program
// handed over and returns false for a cancel; Choose() answers with a choice.
class ScriptedPrinterDialogs : public PrinterDialogs {
  public:
    explicit ScriptedPrinterDialogs(Spooler& spooler) : m_spooler(spooler) {}
    bool PrintDlg(PrintDialogRecord& record) override;

    void Choose(const DialogChoice& choice);
    void Cancel();

    std::function<bool(PrintDialogRecord&)> answer;
    std::vector<PrintDialogRecord> shown;

  private:
    Spooler& m_spooler;
};

// Device contexts whose creation fails while failCreate is set, and that note the program's
// cursor shape when a document starts (-1: none set).
class FailingDeviceContexts : public PrinterDeviceContexts {
  public:
    using PrinterDeviceContexts::PrinterDeviceContexts;
    std::intptr_t CreateDC(const QString& deviceName, const QByteArray& settings) override;
    std::int32_t StartDoc(std::intptr_t dc, const QString& docName) override;
    bool failCreate = false;
    int cursorAtStartDoc = -1;
};

// A spooler that lists no printer at all.
class EmptySpooler : public Spooler {
  public:
    QStringList PrinterNames() const override { return {}; }
    std::optional<QueueDescription> Describe(const QString&) const override { return {}; }
    QString DefaultPrinterName() const override { return {}; }
};

// Printing on a machine without printers: a spooler that lists none, device contexts on it,
// scripted dialogs, a silent beep.
void UseNoPrinters(Services& services);

// Tests against the private scheduler, started once for the suite with the two queues.
class CupsTest : public ::testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;
    static PrivateCupsd& cupsd() { return *s_cupsd; }

    // A program folder whose window works on the real spooler, scripted printer dialogs
    // and device contexts that can be told to fail; beeps are counted.
    void MakeProgram(const QByteArray& settingsLines);
    FrmMain& window() { return m_folder->window(); }
    ProgramFolder& folder() { return *m_folder; }

    std::unique_ptr<ProgramFolder> m_folder;
    ScriptedPrinterDialogs* m_dialogs = nullptr;
    FailingDeviceContexts* m_contexts = nullptr;
    int m_beeps = 0;

  private:
    static std::unique_ptr<PrivateCupsd> s_cupsd;
};

// The real printer dialogs, in Japanese, over a window on SheetA (its saved printer); beeps are
// counted.
class RealDialogsTest : public CupsTest {
  public:
    static void SetUpTestSuite();

  protected:
    void SetUp() override;

    // Runs action on the dialog (or the menu) that is up next, once the event loop of the code
    // that shows it runs; one of another kind is closed and fails the test.
    template <typename Dialog = QWidget>
    static void WhenShown(const std::type_identity_t<std::function<void(Dialog*)>>& action) {
        QTimer::singleShot(0, [action] {
            QWidget* top = QApplication::activePopupWidget();
            if (!top)
                top = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<Dialog*>(top);
            if (!dialog) {
                ADD_FAILURE() << "no dialog of the expected kind is shown";
                if (top)
                    top->close();
                return;
            }
            action(dialog);
        });
    }
};

// The record size that the spooler reports for a printer.
int RecordSizeOf(Spooler& spooler, const QString& printer);

} // namespace quorrel::test
