/*
 * Builds the printing services that tests run against: a scheduler shared by a suite, scripted
 * dialogs, and device contexts that fail on request. The suite setup starts the scheduler and adds
 * both queues before naming the default. Each test then points at that scheduler and builds its
 * own program folder, whose services hold the spooler, contexts and dialogs. Tests steer these
 * through raw pointers kept in the fixture.
 */
#include "print_fixture.h"

#include "app/frm_main.h"
#include "app/translation.h"
#include "platform/printing/dev_mode.h"
#include "print/printer_state.h"

#include <QCursor>
#include <QGuiApplication>

namespace quorrel::test {

std::unique_ptr<PrivateCupsd> CupsTest::s_cupsd;

QString FixturePath(const QString& name) {
    return QStringLiteral(QUORREL_FIXTURES_DIR "/printers/") + name;
}

const char* OrientationName(std::int16_t orientation) {
    return orientation == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait";
}

bool ScriptedPrinterDialogs::PrintDlg(PrintDialogRecord& record) {
    // The copy is taken before the answer runs, so shown keeps the record as the program handed it
    // over, without the answer's changes. With no answer set, the dialog counts as cancelled.
    shown.push_back(record);
    return answer ? answer(record) : false;
}

void ScriptedPrinterDialogs::Choose(const DialogChoice& choice) {
    // The choice is captured by value, but this by pointer, so the answer must not outlive these
    // dialogs.
    answer = [this, choice](PrintDialogRecord& record) {
        return CompleteDialogRecord(m_spooler, choice, record);
    };
}

void ScriptedPrinterDialogs::Cancel() {
    answer = [](PrintDialogRecord&) { return false; };
}

std::intptr_t FailingDeviceContexts::CreateDC(const QString& deviceName,
                                              const QByteArray& settings) {
    // A forced failure returns the null handle without reaching the base class.
    return failCreate ? 0 : PrinterDeviceContexts::CreateDC(deviceName, settings);
}

std::int32_t FailingDeviceContexts::StartDoc(std::intptr_t dc, const QString& docName) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    cursorAtStartDoc = cursor ? cursor->shape() : -1;
    return PrinterDeviceContexts::StartDoc(dc, docName);
}

void UseNoPrinters(Services& services) {
    // The spooler comes first because the contexts and the dialogs are both built on a reference
    // to it.
    services.spooler = std::make_unique<EmptySpooler>();
    services.deviceContexts = std::make_unique<PrinterDeviceContexts>(*services.spooler);
    services.printerDialogs = std::make_unique<ScriptedPrinterDialogs>(*services.spooler);
    services.beep = [] {};
}

void CupsTest::SetUpTestSuite() {
    s_cupsd = std::make_unique<PrivateCupsd>();
    ASSERT_TRUE(s_cupsd->Start()) << s_cupsd->error().toStdString();
    s_cupsd->UseAsServer();
    ASSERT_TRUE(s_cupsd->AddQueue(SheetA, FixturePath(QStringLiteral("queue_a.ppd"))))
        << s_cupsd->error().toStdString();
    ASSERT_TRUE(s_cupsd->AddQueue(SheetB, FixturePath(QStringLiteral("queue_b.ppd"))))
        << s_cupsd->error().toStdString();
    ASSERT_TRUE(s_cupsd->SetDefault(SheetA)) << s_cupsd->error().toStdString();
}

void CupsTest::TearDownTestSuite() {
    s_cupsd.reset();
    PrivateCupsd::UseNoServer();
}

void CupsTest::SetUp() {
    ASSERT_TRUE(s_cupsd && s_cupsd->running());
    s_cupsd->UseAsServer();
}

void CupsTest::MakeProgram(const QByteArray& settingsLines) {
    m_folder = std::make_unique<ProgramFolder>(Printing::SetByTest);
    m_folder->writeSettings(settingsLines);
    Services& s = m_folder->services();
    s.spooler = std::make_unique<QtSpooler>();
    auto contexts = std::make_unique<FailingDeviceContexts>(*s.spooler);
    // The pointer is taken before the move empties contexts; it stays valid only while the
    // services keep that object.
    m_contexts = contexts.get();
    s.deviceContexts = std::move(contexts);
    auto dialogs = std::make_unique<ScriptedPrinterDialogs>(*s.spooler);
    m_dialogs = dialogs.get();
    s.printerDialogs = std::move(dialogs);
    s.beep = [this] { ++m_beeps; };
}

void RealDialogsTest::SetUpTestSuite() {
    CupsTest::SetUpTestSuite();
    // A function-local static installs the translation once per process, even if the suite is set
    // up again.
    static const bool translated =
        InstallJapaneseTranslation(static_cast<QApplication&>(*QCoreApplication::instance()));
    ASSERT_TRUE(translated);
}

void RealDialogsTest::SetUp() {
    CupsTest::SetUp();
    m_folder = std::make_unique<ProgramFolder>();
    // The saved printer must be written before Form_Load, after which the window is expected to be
    // on SheetA.
    m_folder->writeSettings("PrinterName=SheetA");
    m_folder->services().beep = [this] { ++m_beeps; };
    ASSERT_TRUE(window().Form_Load({}));
    ASSERT_EQ(window().printer().MyPrinter.DeviceName, SheetA);
}

int RecordSizeOf(Spooler& spooler, const QString& printer) {
    const std::intptr_t handle = spooler.OpenPrinter(printer);
    // With no buffers and mode 0, the call only asks for the size.
    const int size = spooler.DocumentProperties(handle, nullptr, nullptr, 0);
    spooler.ClosePrinter(handle);
    return size;
}

} // namespace quorrel::test
