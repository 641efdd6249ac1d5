#include "app/frm_main.h"
#include "app/settings.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/numbers.h"
#include "platform/units.h"
#include "support/program_folder.h"

#include <QCheckBox>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace quorrel;
using quorrel::test::ProgramFolder;

namespace {

// Where a window moved to `twips` ends up, read back in twips: the screen works in whole
// pixels.
QByteArray PixelRounded(double twips) {
    return QByteArray::number(static_cast<qint64>(PixelsToTwipsX(TwipsToPixelsX(twips))));
}

QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

} // namespace

TEST(SettingsFile, FirstStartWritesTheFourteenLines) {
    ProgramFolder folder;
    ASSERT_TRUE(folder.window().Form_Load(QString()));
    const QByteArray expected =
        ";" + QStringLiteral("このファイルは編集しないで下さい。").toUtf8() + "\r\n" +
        "\r\n"
        "[Option]\r\n"
        "Xpos=" +
        PixelRounded(100) +
        "\r\n"
        "Ypos=" +
        PixelRounded(100) +
        "\r\n"
        "Xsize=" +
        PixelRounded(9495) +
        "\r\n"
        "Ysize=" +
        PixelRounded(7695) + "\r\n" +
        Lines({"Center=0", "KeepRatio=0", "MaxPrint=0", "PluginPlace=0",
               "PluginPath=", "NotDupRun=0", "PrinterName="});
    EXPECT_EQ(folder.read("Quorrel.ini"), expected);
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST(SettingsFile, ShutdownWritesTheChangedSwitchesAndKeepsUnknownValues) {
    ProgramFolder folder;
    folder.writeSettings(Lines({"Xpos=1500", "Ypos=750", "Xsize=10500", "Ysize=9000", "NotDupRun=5",
                                "PluginPlace=1", "PluginPath=/opt/plug ins", "Extra=dropped"}) +
                         "[Other]\r\nKey=dropped too");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load(QString()));
    w.chkCenter->setCheckState(Qt::Checked);
    w.chkKeepRatio->setCheckState(Qt::Checked);
    w.cmdExit_Click();
    EXPECT_EQ(folder.endCount(), 1);
    const QByteArray expected =
        ";" + QStringLiteral("このファイルは編集しないで下さい。").toUtf8() + "\r\n\r\n" +
        Lines({"[Option]", "Xpos=1500", "Ypos=750", "Xsize=10500", "Ysize=9000", "Center=1",
               "KeepRatio=1", "MaxPrint=0", "PluginPlace=1", "PluginPath=/opt/plug ins",
               "NotDupRun=5"}) +
        "PrinterName=" + w.printer.MyPrinter.DeviceName.toUtf8() + "\r\n";
    EXPECT_EQ(folder.read("Quorrel.ini"), expected);
}

TEST(SettingsFile, CloseBoxWritesTheSameFileAsTheExitButton) {
    ProgramFolder byButton, byClose;
    for (ProgramFolder* f : {&byButton, &byClose})
        f->writeSettings(Lines({"Xpos=1500", "Ypos=1500", "Center=1"}));
    ASSERT_TRUE(byButton.window().Form_Load(QString()));
    ASSERT_TRUE(byClose.window().Form_Load(QString()));
    byButton.window().cmdExit_Click();
    byClose.window().show();
    byClose.window().close();
    EXPECT_EQ(byClose.endCount(), 1);
    EXPECT_EQ(byButton.read("Quorrel.ini").toStdString(),
              byClose.read("Quorrel.ini").toStdString());
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
    ProgramFolder folder;
    SettingsValues values;
    values.pluginPath = QString(300, u'p');
    const QByteArray old = "[Option]\r\nCenter=1\r\n";
    folder.write("Quorrel.ini", old);

    // A file-size limit makes every write past 64 bytes fail, for root as for anyone.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 64;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool failed = false;
    try {
        SaveSettingsFile(folder.settingsFile(), values);
    } catch (const Error&) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(failed);
    EXPECT_EQ(folder.read("Quorrel.ini"), old);
}

TEST(SettingsFile, ShutdownEndsEvenWhenTheFileCannotBeWritten) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load(QString()));
    // A folder where the settings file should be: the save fails.
    QFile::remove(folder.settingsFile());
    ASSERT_TRUE(QDir(folder.path()).mkdir("Quorrel.ini"));
    w.cmdExit_Click();
    EXPECT_EQ(folder.endCount(), 1);
    EXPECT_TRUE(folder.messages().shown.empty());
}

// --- reading rules -------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray file; // whole settings file
    const char* key;
    QString text; // what ReadSetting returns
    int number;   // the value read as a 16-bit number (-99999: overflow)
};

class SettingsReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReading, FollowsTheProfileRules) {
    const ReadCase& c = GetParam();
    ProgramFolder folder;
    folder.write("Quorrel.ini", c.file);
    const QString text = ReadSetting(folder.settingsFile(), "Option", c.key);
    EXPECT_EQ(text, c.text);
    if (c.number == -99999) {
        try {
            ReadSettingInt16(text);
            FAIL() << "no overflow";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrorNumber::Overflow);
        }
    } else {
        EXPECT_EQ(ReadSettingInt16(text), c.number);
    }
}

const QByteArray LongValue = QByteArray(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReading,
    ::testing::Values(
        ReadCase{"HalfDown", "[Option]\r\nCenter=12.5\r\n", "Center", "12.5", 12},
        ReadCase{"HalfUp", "[Option]\r\nCenter=13.5\r\n", "Center", "13.5", 14},
        ReadCase{"Letters", "[Option]\r\nXsize=abc\r\n", "Xsize", "abc", 0},
        ReadCase{"NumberThenLetters", "[Option]\r\nXsize=12abc\r\n", "Xsize", "12abc", 12},
        ReadCase{"BlanksAroundValue", "[Option]\r\nXsize=   42  \r\n", "Xsize", "42", 42},
        ReadCase{"BlanksInsideNumber", "[Option]\r\nXsize=1 2\t3\r\n", "Xsize", "1 2\t3", 123},
        ReadCase{"Negative", "[Option]\r\nXpos=-300\r\n", "Xpos", "-300", -300},
        ReadCase{"KeyInOtherCase", "[OPTION]\r\ncenter=1\r\n", "Center", "1", 1},
        ReadCase{"MissingKey", "[Option]\r\nCenter=1\r\n", "MaxPrint", "", 0},
        ReadCase{"NoOptionSection", "Center=1\r\n[Other]\r\nCenter=2\r\n", "Center", "", 0},
        ReadCase{"LfOnlyLines", "[Option]\nCenter=1\n", "Center", "1", 1},
        ReadCase{"Cut254", "[Option]\r\nPluginPath=" + LongValue + "\r\n", "PluginPath",
                 QString(254, u'x'), 0},
        ReadCase{"TooLargeFor16Bits", "[Option]\r\nCenter=32768\r\n", "Center", "32768", -99999}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

TEST(SettingsReading, MissingFileGivesEmptyText) {
    EXPECT_EQ(ReadSetting("/nonexistent/Quorrel.ini", "Option", "Xpos"), QString());
}

TEST(SettingsFile, ATooLargeStoredNumberIsTheStartUpsErrorReport) {
    ProgramFolder folder;
    folder.writeSettings("NotDupRun=40000");
    ASSERT_TRUE(folder.window().Form_Load(QString()));
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_TRUE(folder.messages().shown[0].text.contains(
        QStringLiteral("場所        : Form_Load()\r\nエラー番号 : 6\r\n")));
}

TEST(SettingsFile, SingleValuesAreWrittenAsTheFileExpects) {
    EXPECT_EQ(FormatSingle(1500.0f), "1500");
    EXPECT_EQ(FormatSingle(-45.0f), "-45");
    EXPECT_EQ(FormatSingle(0.0f), "0");
    EXPECT_EQ(FormatSingle(1500.5f), "1500.5");
    EXPECT_EQ(FormatSingle(1.0f / 3.0f), "0.3333333");
}
