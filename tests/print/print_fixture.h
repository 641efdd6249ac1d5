#pragma once

#include "platform/dialogs/printer_dialogs.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"
#include "support/private_cupsd.h"
#include "support/program_folder.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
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

// The record size that the spooler reports for a printer.
int RecordSizeOf(Spooler& spooler, const QString& printer);

} // namespace quorrel::test
