// Start-up and shutdown with the printers of the private scheduler, with no scheduler, and
// with no printer at all.
#include "app/frm_main.h"
#include "layout/paper_view.h"
#include "platform/printing/dev_mode.h"
#include "platform/system/units.h"
#include "print_fixture.h"
#include "support/case_name.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

namespace quorrel::test {
namespace {

const QString NoPrinterMessage = QStringLiteral(
    "利用できるプリンタがありません。\r\nまずはプリンタドライバをインストールして下さい。");

using PrinterSelectionTest = CupsTest;

TEST_F(PrinterSelectionTest, TheSavedPrinterIsSelected) {
    MakeProgram("PrinterName=SheetB");
    ASSERT_TRUE(window().Form_Load({}));
    const PrinterRecord& p = window().printer().MyPrinter;
    EXPECT_EQ(p.DeviceName, SheetB);
    EXPECT_EQ(p.PaperSize, 1);
    EXPECT_EQ(p.Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(p.Copies, 1);
    EXPECT_EQ(p.PaperWidth, 203);
    EXPECT_EQ(p.PaperHeight, 254);
    EXPECT_NE(p.hDC, 0);
    EXPECT_EQ(window().printer().bytDevMode.size(), 204);
    EXPECT_EQ(window().printer().vDevMode, window().printer().bytDevMode.left(124));
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:レター 縦 (203x254)"));
    EXPECT_TRUE(folder().messages().shown.empty());

    window().cmdExit_Click();
    EXPECT_EQ(m_contexts->count(), 0u); // the device context is released at exit
    EXPECT_TRUE(folder().read(QStringLiteral("Quorrel.ini")).endsWith("PrinterName=SheetB\r\n"));
}

// Driver name and port come from the default printer, whichever printer is selected.
TEST_F(PrinterSelectionTest, DriverAndPortAreTheDefaultPrinters) {
    MakeProgram("PrinterName=SheetB");
    window().Form_Load({});
    EXPECT_EQ(window().printer().MyPrinter.DriverName, QStringLiteral("Test Sheet Printer A"));
    EXPECT_EQ(window().printer().MyPrinter.Port,
              QStringLiteral("file://") + cupsd().OutputFile(SheetA));
}

// A settings file that names no usable printer.
struct UnusableName {
    const char* name;
    const char* settings;
};

class FallbackTest : public CupsTest, public ::testing::WithParamInterface<UnusableName> {};

TEST_P(FallbackTest, AnUnusableNameFallsBackToTheDefaultPrinter) {
    MakeProgram(GetParam().settings);
    ASSERT_TRUE(window().Form_Load({}));
    EXPECT_EQ(window().printer().MyPrinter.DeviceName, SheetA);
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:A4 縦 (197x272)"));
    EXPECT_TRUE(folder().messages().shown.empty());
    window().cmdExit_Click();
    EXPECT_TRUE(folder().read(QStringLiteral("Quorrel.ini")).endsWith("PrinterName=SheetA\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Names, FallbackTest,
                         ::testing::Values(UnusableName{"EmptyName", "PrinterName="},
                                           UnusableName{"NoName", ""},
                                           UnusableName{"PrinterGone", "PrinterName=SheetGone"}),
                         CaseName());

TEST_F(PrinterSelectionTest, ARemovedPrinterFallsBackToTheDefaultPrinter) {
    ASSERT_TRUE(
        cupsd().AddQueue(QStringLiteral("SheetGone"), FixturePath(QStringLiteral("queue_b.ppd"))));
    ASSERT_TRUE(cupsd().RemoveQueue(QStringLiteral("SheetGone")));
    MakeProgram("PrinterName=SheetGone");
    window().Form_Load({});
    EXPECT_EQ(window().printer().MyPrinter.DeviceName, SheetA);
}

TEST_F(PrinterSelectionTest, WithoutASchedulerThePdfPrinterIsCurrent) {
    PrivateCupsd::UseNoServer();
    MakeProgram("PrinterName=SheetB");
    ASSERT_TRUE(window().Form_Load({}));
    const PrinterRecord& p = window().printer().MyPrinter;
    EXPECT_EQ(p.DeviceName, QtSpooler::PdfPrinterName());
    EXPECT_EQ(window().printer().bytDevMode.size(), 124 + 80 + 1024);
    EXPECT_EQ(window().lblPaperSize()->text(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    EXPECT_FLOAT_EQ(window().picPaper()->scaleWidth(), 210.0f);
    EXPECT_FLOAT_EQ(window().picPaper()->scaleHeight(), 297.0f);
    EXPECT_EQ(window().picPaper()->width(), qRound(ScreenMmToPixelsX(105.0)));
    EXPECT_EQ(window().picPaper()->height(), qRound(ScreenMmToPixelsY(148.5)));
    EXPECT_TRUE(folder().messages().shown.empty());
}

// A scheduler that starts after the program: the PDF printer stands in for the saved printer,
// which stays in the settings file for the next start.
TEST_F(PrinterSelectionTest, WithoutASchedulerTheSavedPrinterIsKept) {
    PrivateCupsd::UseNoServer();
    MakeProgram("PrinterName=SheetB");
    ASSERT_TRUE(window().Form_Load({}));
    EXPECT_EQ(window().printer().MyPrinter.DeviceName, QtSpooler::PdfPrinterName());
    window().cmdExit_Click();
    EXPECT_TRUE(folder().read(QStringLiteral("Quorrel.ini")).endsWith("PrinterName=SheetB\r\n"));
}

// A printer the user chooses meanwhile is the one saved.
TEST_F(PrinterSelectionTest, WithoutASchedulerAChosenPrinterIsSaved) {
    PrivateCupsd::UseNoServer();
    MakeProgram("PrinterName=SheetB");
    ASSERT_TRUE(window().Form_Load({}));
    DialogChoice choice;
    choice.device = QtSpooler::PdfPrinterName();
    choice.pageSize = QPageSize(QPageSize::A5);
    choice.orientation = 1;
    m_dialogs->Choose(choice);
    ASSERT_TRUE(window().PrinterProperty(0xC0040));
    window().cmdExit_Click();
    EXPECT_TRUE(folder()
                    .read(QStringLiteral("Quorrel.ini"))
                    .endsWith("PrinterName=" + QtSpooler::PdfPrinterName().toUtf8() + "\r\n"));
}

// A scheduler that hangs (stopped where it stands, its socket still taking connections): the
// start-up gives up on it within the time limit and opens with the PDF printer, keeping the
// saved printer for the next start.
TEST_F(PrinterSelectionTest, AHungSchedulerHoldsNoStartUp) {
    MakeProgram("PrinterName=SheetB");
    cupsd().Pause();
    const bool loaded = window().Form_Load({});
    cupsd().Resume();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(window().printer().MyPrinter.DeviceName, QtSpooler::PdfPrinterName());
    EXPECT_TRUE(folder().messages().shown.empty());
    window().cmdExit_Click();
    EXPECT_TRUE(folder().read(QStringLiteral("Quorrel.ini")).endsWith("PrinterName=SheetB\r\n"));
}

class NoPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.writeSettings("PrinterName=SheetA");
        UseNoPrinters(folder.services());
    }
    ProgramFolder folder{Printing::SetByTest};
};

TEST_F(NoPrinterTest, StartUpSaysSoOnceAndCarriesOn) {
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({QStringLiteral("/d")}));
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text, NoPrinterMessage);
    EXPECT_EQ(folder.messages().shown[0].caption, QStringLiteral("Lunavell"));
    EXPECT_EQ(folder.messages().shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(w.lblDebugMode()->isVisibleTo(&w)); // the later start-up steps ran
    EXPECT_EQ(w.printer().MyPrinter.hDC, 0);
    EXPECT_EQ(w.lblPaperSize()->text(), QStringLiteral("用紙サイズ:"));
    EXPECT_EQ(w.sclPicX()->maximum(), 10000);
    w.cmdExit_Click();
    EXPECT_TRUE(folder.read(QStringLiteral("Quorrel.ini")).endsWith("PrinterName=\r\n"));
}

// Message boxes during which another program rewrites the settings file.
class RewritingMessageBoxes : public ScriptedMessageBoxes {
  public:
    explicit RewritingMessageBoxes(std::function<void()> rewrite) : m_rewrite(std::move(rewrite)) {}
    void Show(const QString& text, const QString& caption, MessageIcon icon) override {
        ScriptedMessageBoxes::Show(text, caption, icon);
        m_rewrite();
    }

  private:
    std::function<void()> m_rewrite;
};

// The file is read once, at the start of the start-up: keys read after the printer message
// (the plug-in folder) still come from the file as it was then.
TEST_F(NoPrinterTest, TheStartUpReadsTheSettingsFileOnce) {
    folder.writeSettings("PrinterName=SheetA\r\nPluginPlace=1\r\nPluginPath=/first");
    folder.services().messageBoxes = std::make_unique<RewritingMessageBoxes>(
        [this] { folder.writeSettings("PluginPlace=0\r\nPluginPath=/second"); });
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    EXPECT_EQ(w.settings().PluginPlace, 1);
    EXPECT_EQ(w.settings().PluginPath, QStringLiteral("/first"));
}

TEST_F(NoPrinterTest, PrinterSettingsCommandReportsError9) {
    FrmMain& w = folder.window();
    w.Form_Load({});
    folder.messages().shown.clear();
    w.cmdPrinterProperty()->click();
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    const QString report = folder.messages().shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("場所        : PrinterProperty()")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("エラー番号 : 9\r\n"))) << report.toStdString();
    EXPECT_FALSE(w.PrinterProperty(PrinterSetupDialogFlags));
}

} // namespace
} // namespace quorrel::test
