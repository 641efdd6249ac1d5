/*
 * Checks what the main window's start-up makes of the files and arguments it finds. Each test
 * fills its own program folder first, then runs Form_Load on the folder's window and looks at the
 * window, the messages shown and the files left behind. The files must be in place before
 * Form_Load, since that is when they are read. Several tests go on to cmdExit_Click and read the
 * settings file again, to see what the shutdown writes back. Form_Load returns true even when a
 * bad value stops it, so such a stop is recognised by its message alone.
 */
#include "app/command_line.h"
#include "app/frm_main.h"
#include "platform/system/units.h"
#include "support/case_name.h"
#include "support/program_folder.h"
#include "support/scoped_environment.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ProgramFolder;

namespace {
// The second line of an error report, index 1 once the text is split at CR LF. It names the
// procedure that failed, so a match shows that the error was reported from the start-up.
const QString FormLoadLine = QStringLiteral("場所        : Form_Load()");

// Taken from the real primary screen, so the cases at the screen's edge hold at any resolution.
int ScreenWidthTwips() {
    return static_cast<int>(PixelsToTwipsX(QGuiApplication::primaryScreen()->geometry().width()));
}
} // namespace

TEST(StartUp, LegacySettingsFileAloneIsMigratedAndRead) {
    ProgramFolder folder;
    folder.write("setting.ini", "[Option]\r\nXpos=1500\r\nCenter=1\r\n");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    EXPECT_FALSE(QFile::exists(folder.file("setting.ini")));
    // A first-run writing would have added the comment line and the remaining keys, so identical
    // bytes show that the old file only changed its name.
    EXPECT_EQ(folder.read("Quorrel.ini"), "[Option]\r\nXpos=1500\r\nCenter=1\r\n")
        << "no first-run writing";
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Checked);
    EXPECT_EQ(w.frameGeometry().x(), TwipsToPixelsX(1500));
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST(StartUp, BothSettingsFilesStopTheStartUpWithTheReport) {
    ProgramFolder folder;
    folder.write("setting.ini", "[Option]\r\nCenter=1\r\n");
    // Both files check the centre switch, so a box still unchecked below means that neither file's
    // value was applied.
    folder.writeSettings("Center=1\r\nNotDupRun=0");
    FrmMain& w = folder.window();
    // The debug switch is given on purpose: debug mode staying at 0 then shows that the start-up
    // stopped before it took effect.
    ASSERT_TRUE(w.Form_Load({QStringLiteral("/d")}));
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    const auto& report = folder.messages().shown[0];
    EXPECT_EQ(report.caption, "Lunavell");
    EXPECT_EQ(report.icon, MessageIcon::Critical);
    EXPECT_EQ(report.text.split("\r\n").value(1), FormLoadLine);
    // The rest of the start-up was skipped: design switches, no debug mode.
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Unchecked);
    // isVisibleTo asks whether the label would show along with its window, so the answer does not
    // depend on the window itself being on the screen.
    EXPECT_FALSE(w.lblDebugMode()->isVisibleTo(&w));
    EXPECT_EQ(w.debugLog().DebugMode, 0);
    EXPECT_TRUE(QFile::exists(folder.file("setting.ini")));
}

struct GeometryCase {
    const char* name;
    QByteArray lines;
    // A left of -2 means the screen's width, which is known only at run time.
    int left, top, width, height; // expected outer geometry in twips (-1: any)
    // When true, only the presence of a message is checked, and the four geometry numbers are
    // never compared.
    bool reported;
};

class WindowGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(WindowGeometry, FollowsThePlacementRules) {
    const GeometryCase& c = GetParam();
    ProgramFolder folder;
    QByteArray lines = c.lines;
    // Cases without the SCREENW mark pass through unchanged.
    lines.replace("SCREENW", QByteArray::number(ScreenWidthTwips()));
    folder.writeSettings(lines);
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    EXPECT_EQ(!folder.messages().shown.empty(), c.reported);
    if (c.reported)
        return;
    const QRect frame = w.frameGeometry();
    // The expected twips go through the same conversion to pixels as the window's own place, so
    // rounding cannot make the two differ.
    EXPECT_EQ(frame.x(), TwipsToPixelsX(c.left == -2 ? ScreenWidthTwips() : c.left));
    EXPECT_EQ(frame.y(), TwipsToPixelsY(c.top));
    EXPECT_EQ(frame.width(), TwipsToPixelsX(c.width));
    EXPECT_EQ(frame.height(), TwipsToPixelsY(c.height));
}

// A place below 0 or beyond the screen falls back to 0, while a left exactly equal to the screen's
// width is kept. A size of 0 counts as missing and gives 10000 x 8800; a small positive one is
// raised, 1000 x 100 becoming 4050 x 420. A negative size is not corrected but reported as an
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowGeometry,
    ::testing::Values(
        GeometryCase{"Stored", "Xpos=1500\r\nYpos=600\r\nXsize=9000\r\nYsize=6000", 1500, 600, 9000,
                     6000, false},
        GeometryCase{"NegativeLeft", "Xpos=-300\r\nYpos=-15\r\nXsize=9000\r\nYsize=6000", 0, 0,
                     9000, 6000, false},
        GeometryCase{"BeyondTheScreen", "Xpos=999999\r\nYpos=999999\r\nXsize=9000\r\nYsize=6000", 0,
                     0, 9000, 6000, false},
        GeometryCase{"EqualToScreenWidth", "Xpos=SCREENW\r\nXsize=9000\r\nYsize=6000", -2, 0, 9000,
                     6000, false},
        GeometryCase{"ZeroSize", "Xsize=0\r\nYsize=0", 0, 0, 10000, 8800, false},
        GeometryCase{"MissingSize", "Xpos=150", 150, 0, 10000, 8800, false},
        GeometryCase{"BelowTheMinimum", "Xsize=1000\r\nYsize=100", 0, 0, 4050, 420, false},
        GeometryCase{"NegativeSize", "Xsize=-5000\r\nYsize=6000", 0, 0, 0, 0, true}),
    CaseName());

TEST(StartUp, DebugSwitchDeletesTheOldLogAndShowsTheLabel) {
    ProgramFolder folder;
    folder.write("debug.log", "old run\r\n");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({QStringLiteral("/D")}));
    EXPECT_EQ(w.debugLog().DebugMode, 1);
    // The old log is gone and no new one has taken its place, so a plain start in debug mode
    // writes nothing to it.
    EXPECT_FALSE(QFile::exists(folder.file("debug.log")));
    EXPECT_TRUE(w.lblDebugMode()->isVisibleTo(&w));
    EXPECT_EQ(w.lblDebugMode()->text(), QStringLiteral("(デバッグモード)"));
}

TEST(StartUp, WithoutTheSwitchTheLogIsLeftAlone) {
    ProgramFolder folder;
    folder.write("debug.log", "old run\r\n");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({QStringLiteral("picture.png")}));
    EXPECT_EQ(w.debugLog().DebugMode, 0);
    EXPECT_EQ(folder.read("debug.log"), "old run\r\n");
    EXPECT_FALSE(w.lblDebugMode()->isVisibleTo(&w));
}

TEST(StartUp, AStoredSwitchOutsideItsRangeIsReported) {
    ProgramFolder folder;
    // The stored switches run from 0 to 2, so 3 is the first value past the range.
    folder.writeSettings("Center=3");
    ASSERT_TRUE(folder.window().Form_Load({}));
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text.split("\r\n").value(1), FormLoadLine);
}

TEST(StartUp, GrayedSwitchIsRestoredAndSavedBack) {
    ProgramFolder folder;
    folder.writeSettings("KeepRatio=2\r\nMaxPrint=1");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    // The file's numbers are not Qt's: stored 1 is checked and 2 is grayed, while Qt::Checked is 2
    // and Qt::PartiallyChecked is 1. A plain cast between them would swap the two states.
    EXPECT_EQ(w.chkKeepRatio()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.chkMaxPrint()->checkState(), Qt::Checked);
    EXPECT_FALSE(w.chkMaxPrint()->isEnabled()) << "only a checked keep-ratio enables it";
    w.cmdExit_Click();
    const QByteArray saved = folder.read("Quorrel.ini");
    // MaxPrint keeps its stored 1 through the exit although its box was disabled.
    EXPECT_TRUE(saved.contains("\r\nKeepRatio=2\r\nMaxPrint=1\r\n"));
}

// Keep ratio and fill, both saved, are restored before any picture: the start-up runs to its
// end with the printer selected, and the next shutdown writes both back.
TEST(StartUp, KeepRatioAndFillRestoredBeforeAnyPicture) {
    ProgramFolder folder;
    folder.writeSettings("KeepRatio=1\r\nMaxPrint=1");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    EXPECT_TRUE(folder.messages().shown.empty());
    EXPECT_FALSE(w.printer().MyPrinter.DeviceName.isEmpty());
    EXPECT_TRUE(w.chkMaxPrint()->isEnabled());
    EXPECT_EQ(w.sclPicW()->maximum(), w.sclPicX()->maximum()) << "the fill rule without a picture";
    w.cmdExit_Click();
    EXPECT_TRUE(folder.read("Quorrel.ini").contains("\r\nKeepRatio=1\r\nMaxPrint=1\r\n"));
}

// One bad value stops the start-up; the values it never got to read are written back at
// shutdown as the file held them, the ones it read as the program now holds them.
struct StoppedStartUpCase {
    const char* name;
    // A whole "Key=value" line; the key before the equals sign picks the line it replaces.
    const char* bad;  // the value that stops the start-up
    QByteArray saved; // the lines the shutdown writes after "[Option]", geometry left out
};

class StoppedStartUp : public ::testing::TestWithParam<StoppedStartUpCase> {};

TEST_P(StoppedStartUp, KeepsTheValuesItNeverRead) {
    const StoppedStartUpCase& c = GetParam();
    ProgramFolder folder;
    QByteArray lines = "Xpos=1500\r\nYpos=750\r\nXsize=10500\r\nYsize=9000\r\nCenter=1\r\n"
                       "KeepRatio=1\r\nMaxPrint=1\r\nPluginPlace=1\r\nPluginPath=/opt/plug ins\r\n"
                       "NotDupRun=5\r\nPrinterName=Saved Printer";
    const QByteArray key = QByteArray(c.bad).left(QByteArray(c.bad).indexOf('=') + 1);
    const qsizetype at = lines.indexOf(key);
    // Swaps one line and keeps its line end. For "Center=3" the key is "Center=", found at offset
    // 46, and the 8 bytes of "Center=1" up to the CR LF are replaced. The key has to be present
    // and have a line after it, so PrinterName, the last one, cannot be the bad value.
    lines.replace(at, lines.indexOf("\r\n", at) - at, c.bad);
    folder.writeSettings(lines);
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text.split("\r\n").value(1), FormLoadLine);
    w.cmdExit_Click();
    const QByteArray file = folder.read("Quorrel.ini");
    // Compares from the centre switch to the end of the file, which leaves out the window's place
    // and size above it.
    EXPECT_EQ(file.mid(file.indexOf("Center=")).toStdString(), c.saved.toStdString());
}

// The value that fails is saved as the program holds it: Center=3 and NotDupRun=40000, too large
// for 16 bits, both come back as 0. NotDupRun=5 survives when the stop comes earlier, and the
// saved printer name survives in all three cases.
INSTANTIATE_TEST_SUITE_P(
    Values, StoppedStartUp,
    ::testing::Values(
        // The switch itself was read: the box keeps its state; the rest was never read.
        StoppedStartUpCase{
            "AtTheCentreSwitch", "Center=3",
            "Center=0\r\nKeepRatio=1\r\nMaxPrint=1\r\nPluginPlace=1\r\n"
            "PluginPath=/opt/plug ins\r\nNotDupRun=5\r\nPrinterName=Saved Printer\r\n"},
        StoppedStartUpCase{
            "AtTheWindowSize", "Xsize=1e309",
            "Center=1\r\nKeepRatio=1\r\nMaxPrint=1\r\nPluginPlace=1\r\n"
            "PluginPath=/opt/plug ins\r\nNotDupRun=5\r\nPrinterName=Saved Printer\r\n"},
        StoppedStartUpCase{
            "AtTheDuplicateRule", "NotDupRun=40000",
            "Center=1\r\nKeepRatio=1\r\nMaxPrint=1\r\nPluginPlace=1\r\n"
            "PluginPath=/opt/plug ins\r\nNotDupRun=0\r\nPrinterName=Saved Printer\r\n"}),
    CaseName());

// A value the user changes after the start-up stopped is written as it now stands.
TEST(StartUp, AValueChangedAfterAStoppedStartUpIsWrittenAsItStands) {
    ProgramFolder folder;
    folder.writeSettings("Center=3\r\nKeepRatio=1\r\nPluginPlace=1\r\nPluginPath=/opt/old");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    // The stop at Center=3 came before this path was read, so the shutdown has to tell a value set
    // since then from one merely left unread, which it would write back as /opt/old.
    w.settings().PluginPath = QStringLiteral("/opt/new"); // as the options dialog sets it
    w.cmdExit_Click();
    const QByteArray file = folder.read("Quorrel.ini");
    EXPECT_TRUE(file.contains("\r\nKeepRatio=1\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("\r\nPluginPath=/opt/new\r\n")) << file.toStdString();
}

struct PluginFolderCase {
    const char* name;
    QByteArray settings;
    QByteArray registry; // empty: no registry file
    const char* pluginPath;
};

class PluginFolder : public ::testing::TestWithParam<PluginFolderCase> {};

TEST_P(PluginFolder, IsSettledFromTheRegistryOrTheSettingsFile) {
    const PluginFolderCase& c = GetParam();
    ProgramFolder folder;
    folder.writeSettings(c.settings);
    const QString registry = folder.file("registry.ini");
    if (!c.registry.isEmpty())
        folder.write("registry.ini", c.registry);
    // Set even when the case writes no registry file; the variable then names a file that does not
    // exist. It must be in place before Form_Load, which settles the folder.
    const quorrel::test::ScopedEnvironment registryFile("QUORREL_REGISTRY", registry.toUtf8());
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    EXPECT_EQ(w.settings().PluginPath, QString::fromUtf8(c.pluginPath));
}

// PluginPlace=0 takes the registry's path and never falls back on the stored one: without a
// registry value the path is empty, not /stored. With 1 or 7 the stored path is used, even when
// the registry holds another.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginFolder,
    ::testing::Values(
        PluginFolderCase{"RegistryMode", "PluginPlace=0\r\nPluginPath=/stored",
                         "[Software\\Holvardi\\Susie\\Plug-in]\nPath=/from/registry",
                         "/from/registry"},
        PluginFolderCase{"RegistryModeWithoutValue", "PluginPlace=0\r\nPluginPath=/stored", "", ""},
        PluginFolderCase{"FolderMode", "PluginPlace=1\r\nPluginPath=/stored",
                         "[Software\\Holvardi\\Susie\\Plug-in]\nPath=/from/registry", "/stored"},
        PluginFolderCase{"AnyOtherValueIsFolderMode", "PluginPlace=7\r\nPluginPath=/stored", "",
                         "/stored"}),
    CaseName());
