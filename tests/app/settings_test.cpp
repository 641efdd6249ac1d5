#include "app/frm_main.h"
#include "app/settings.h"
#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/numbers.h"
#include "platform/system/text_codec.h"
#include "platform/system/units.h"
#include "printing/qt_spooler.h"
#include "support/case_name.h"
#include "support/program_folder.h"
#include "support/read_only_folder.h"
#include "support/scoped_environment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ProgramFolder;
using quorrel::test::ReadOnlyFolder;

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

// Bytes of a literal, NUL characters included.
template <std::size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

const QByteArray Comment =
    ";" + QStringLiteral("このファイルは編集しないで下さい。").toUtf8() + "\r\n\r\n";

// Runs f with every write past `limit` bytes refused (as a full disk refuses it) and SIGXFSZ
// ignored, so the write fails instead of ending the process.
template <typename F> void WithFileSizeLimit(rlim_t limit, F f) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = limit;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    f();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

} // namespace

TEST(SettingsFile, FirstStartWritesTheFourteenLines) {
    ProgramFolder folder;
    ASSERT_TRUE(folder.window().Form_Load({}));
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
    ASSERT_TRUE(w.Form_Load({}));
    w.chkCenter()->setCheckState(Qt::Checked);
    w.chkKeepRatio()->setCheckState(Qt::Checked);
    w.cmdExit_Click();
    EXPECT_EQ(folder.endCount(), 1);
    const QByteArray expected =
        ";" + QStringLiteral("このファイルは編集しないで下さい。").toUtf8() + "\r\n\r\n" +
        Lines({"[Option]", "Xpos=1500", "Ypos=750", "Xsize=10500", "Ysize=9000", "Center=1",
               "KeepRatio=1", "MaxPrint=0", "PluginPlace=1", "PluginPath=/opt/plug ins",
               "NotDupRun=5"}) +
        "PrinterName=" + w.printer().MyPrinter.DeviceName.toUtf8() + "\r\n";
    EXPECT_EQ(folder.read("Quorrel.ini"), expected);
}

TEST(SettingsFile, CloseBoxWritesTheSameFileAsTheExitButton) {
    ProgramFolder byButton, byClose;
    for (ProgramFolder* f : {&byButton, &byClose})
        f->writeSettings(Lines({"Xpos=1500", "Ypos=1500", "Center=1"}));
    ASSERT_TRUE(byButton.window().Form_Load({}));
    ASSERT_TRUE(byClose.window().Form_Load({}));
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
    bool failed = false;
    WithFileSizeLimit(64, [&] {
        try {
            SaveSettingsFile(folder.settingsFile(), values);
        } catch (const Error&) {
            failed = true;
        }
    });

    EXPECT_TRUE(failed);
    EXPECT_EQ(folder.read("Quorrel.ini"), old);
    EXPECT_EQ(folder.files(), QStringList({"Quorrel.ini"}));
}

TEST(SettingsFile, ShutdownEndsEvenWhenTheFileCannotBeWritten) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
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
        ReadCase{"TooLargeFor16Bits", "[Option]\r\nCenter=32768\r\n", "Center", "32768", -99999},
        ReadCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[Option]\r\nCenter=1\r\n", "Center", "1", 1},
        ReadCase{"NulEndsTheValue", Bytes("[Option]\r\nPluginPath=/opt/a\0/b\r\n"), "PluginPath",
                 "/opt/a", 0},
        ReadCase{"NulEndsTheValueBlanksBefore", Bytes("[Option]\r\nPrinterName=Sheet \0A\r\n"),
                 "PrinterName", "Sheet", 0},
        ReadCase{"BeyondTheDoubleRange", "[Option]\r\nXsize=1e309\r\n", "Xsize", "1e309", -99999},
        ReadCase{"BelowTheDoubleRange", "[Option]\r\nXsize=-1e309\r\n", "Xsize", "-1e309", -99999},
        ReadCase{"TinyExponentIsZero", "[Option]\r\nXsize=1e-400\r\n", "Xsize", "1e-400", 0},
        ReadCase{"CrInsideTheNumberEndsIt", "[Option]\r\nXsize=100\r00\r\n", "Xsize", "100\r00",
                 100}),
    CaseName());

TEST(SettingsReading, MissingFileGivesEmptyText) {
    EXPECT_EQ(ReadSetting("/nonexistent/Quorrel.ini", "Option", "Xpos"), QString());
}

TEST(SettingsFile, ATooLargeStoredNumberIsTheStartUpsErrorReport) {
    ProgramFolder folder;
    folder.writeSettings("NotDupRun=40000");
    ASSERT_TRUE(folder.window().Form_Load({}));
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

// --- saving where the folder or the disk gets in the way ------------------------------------

// A program folder the user may not write in (installed by an administrator), with a settings
// file the user may: the shutdown still keeps the settings, written over the file in place.
TEST(SettingsFile, AReadOnlyFolderWithAWritableFileKeepsTheSettings) {
    ProgramFolder folder;
    folder.writeSettings("Xpos=1500\r\nYpos=750\r\nXsize=10500\r\nYsize=9000");
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    w.chkCenter()->setCheckState(Qt::Checked);
    {
        ReadOnlyFolder readOnly(folder.path());
        w.cmdExit_Click();
    }
    EXPECT_EQ(folder.endCount(), 1);
    EXPECT_EQ(
        folder.read("Quorrel.ini"),
        Comment +
            Lines({"[Option]", "Xpos=1500", "Ypos=750", "Xsize=10500", "Ysize=9000", "Center=1",
                   "KeepRatio=0", "MaxPrint=0", "PluginPlace=0", "PluginPath=", "NotDupRun=0"}) +
            "PrinterName=" + w.printer().MyPrinter.DeviceName.toUtf8() + "\r\n");
    EXPECT_EQ(folder.files(), QStringList({"Quorrel.ini"}));
}

// A settings file its owner made read-only, in a folder the program may write: the exit
// leaves it as it is, whoever runs the program (root too), and the save fails as a refused
// write does.
TEST(SettingsFile, AReadOnlyFileIsLeftAsItIs) {
    ProgramFolder folder;
    const QByteArray stored = Lines({"[Option]", "Xpos=1500", "Center=0", "PluginPath=/opt/a"});
    folder.write("Quorrel.ini", stored);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(folder.settingsFile(), readOnly));
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    w.chkCenter()->setCheckState(Qt::Checked);
    try {
        w.SaveSettings();
        ADD_FAILURE() << "the save went through";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 70);
        EXPECT_EQ(e.description(), QStringLiteral("書き込みできません。"));
    }
    w.cmdExit_Click();
    EXPECT_EQ(folder.endCount(), 1);
    EXPECT_EQ(folder.read("Quorrel.ini"), stored);
    // Owner, group and others: the file's mode.
    EXPECT_EQ(QFileInfo(folder.settingsFile()).permissions() & QFileDevice::Permissions(0x7077),
              readOnly);
    EXPECT_EQ(folder.files(), QStringList({"Quorrel.ini"}));
}

enum class Obstacle { MissingFolder, ReadOnlyFolder, FullDisk, FolderInThePlace };

struct SaveFailureCase {
    const char* name;
    Obstacle obstacle;
    std::int32_t number;
    const char* description;
};

class SettingsSaveFailure : public ::testing::TestWithParam<SaveFailureCase> {};

// Each failure of the system is one of the program's error numbers with its Japanese text,
// and no temporary file stays behind.
TEST_P(SettingsSaveFailure, IsTheProgramsOwnErrorInJapanese) {
    const SaveFailureCase& c = GetParam();
    ProgramFolder folder;
    QString file = folder.settingsFile();
    SettingsValues values;
    values.pluginPath = QString(300, u'p');
    // The error the save ended with (number 0: none).
    Error failure(0, QString());
    auto save = [&] {
        try {
            SaveSettingsFile(file, values);
        } catch (const Error& e) {
            failure = e;
        }
    };
    switch (c.obstacle) {
    case Obstacle::MissingFolder:
        file = folder.file("missing/Quorrel.ini");
        save();
        break;
    case Obstacle::ReadOnlyFolder: {
        ReadOnlyFolder readOnly(folder.path());
        save();
        break;
    }
    case Obstacle::FullDisk:
        WithFileSizeLimit(64, save);
        break;
    case Obstacle::FolderInThePlace:
        ASSERT_TRUE(QDir(folder.path()).mkdir("Quorrel.ini"));
        save();
        break;
    }
    EXPECT_EQ(failure.number(), c.number);
    EXPECT_EQ(failure.description(), QString::fromUtf8(c.description));
    EXPECT_EQ(folder.files(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SettingsSaveFailure,
    ::testing::Values(
        SaveFailureCase{"MissingFolder", Obstacle::MissingFolder, 76, "パスが見つかりません。"},
        SaveFailureCase{"ReadOnlyFolder", Obstacle::ReadOnlyFolder, 70, "書き込みできません。"},
        SaveFailureCase{"FullDisk", Obstacle::FullDisk, 61, "ディスクの空き容量が不足しています。"},
        SaveFailureCase{"FolderInThePlace", Obstacle::FolderInThePlace, 75, "パス名が無効です。"}),
    CaseName());

// The first start in a program folder it may not write in (an installed program): no error,
// the settings file goes to the user's own configuration folder and the program folder stays
// as it was.
TEST(SettingsFile, AFirstStartInAReadOnlyFolderKeepsItsSettingsInTheUsersFolder) {
    ProgramFolder folder;
    QTemporaryDir user;
    const quorrel::test::ScopedEnvironment config("XDG_CONFIG_HOME",
                                                  QFile::encodeName(user.filePath("config")));
    const quorrel::test::ScopedEnvironment state("XDG_STATE_HOME",
                                                 QFile::encodeName(user.filePath("state")));
    const QString usersFile = user.filePath("config/Quorrel/Quorrel.ini");
    {
        ReadOnlyFolder readOnly(folder.path());
        ASSERT_TRUE(folder.window().Form_Load({}));
        EXPECT_EQ(folder.window().SettingsFilePath(), usersFile);
        EXPECT_EQ(folder.window().debugLog().path(), user.filePath("state/Quorrel/debug.log"));
    }
    EXPECT_TRUE(folder.messages().shown.empty());
    QFile file(usersFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(
        saved.startsWith(ToSystemText(QStringLiteral(";このファイルは編集しないで下さい。")) +
                         "\r\n\r\n[Option]\r\nXpos="))
        << saved.toStdString();
    EXPECT_EQ(folder.files(), QStringList());
}

// A save killed part-way (here by the file-size signal, as a crash or a kill would end it)
// leaves its temporary file beside the old settings file, which stays whole; the cleanup at
// the next start removes it and nothing else.
TEST(SettingsFile, ATemporaryFileOfAKilledSaveIsRemoved) {
    ProgramFolder folder;
    const QByteArray old = "[Option]\r\nCenter=1\r\n";
    folder.write("Quorrel.ini", old);
    folder.write("Quorrel.ini.backup", "mine");
    SettingsValues values;
    values.pluginPath = QString(300, u'p');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit tiny{64, 64};
        setrlimit(RLIMIT_FSIZE, &tiny);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            SaveSettingsFile(folder.settingsFile(), values);
        } catch (...) {
            _exit(1); // the write failed without the signal
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    const QString leftover = QStringLiteral("Quorrel.ini.saving-%1").arg(child);
    ASSERT_TRUE(QFile::exists(folder.file(leftover)));
    // A save of this process, still running, keeps its file.
    const QString running = QStringLiteral("Quorrel.ini.saving-%1").arg(getpid());
    folder.write(running, "in progress");

    ASSERT_TRUE(folder.window().Form_Load({}));

    EXPECT_EQ(folder.read("Quorrel.ini"), old);
    EXPECT_EQ(folder.files(), QStringList({"Quorrel.ini", "Quorrel.ini.backup", running}));
}

// A settings file that is a link (kept with the user's other settings elsewhere): the save
// replaces the file it names and the link stays.
TEST(SettingsFile, ASaveThroughALinkKeepsTheLink) {
    ProgramFolder folder;
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("Quorrel.ini");
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, folder.settingsFile()));
    SettingsValues values;
    values.center = 1;
    SaveSettingsFile(folder.settingsFile(), values);
    EXPECT_TRUE(QFileInfo(folder.settingsFile()).isSymLink());
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), SettingsFileBytes(values));
}

// --- code sets -------------------------------------------------------------------------------

namespace {

// Shift_JIS (code page 932) bytes of a text.
QByteArray ShiftJis(const char* utf8) {
    return EncodeText(QString::fromUtf8(utf8), ShiftJisCodeSet);
}

// A settings file as a start and an exit write it back unchanged (window values on whole
// pixels, the built-in PDF printer), with the given comment and plug-in folder, the printer's
// name in the file's code set.
QByteArray CodeSetFile(const QByteArray& comment, const QByteArray& pluginPath,
                       const char* codeSet = "UTF-8") {
    return comment + "\r\n\r\n" +
           Lines({"[Option]", "Xpos=1500", "Ypos=750", "Xsize=10500", "Ysize=9000", "Center=1",
                  "KeepRatio=1", "MaxPrint=0", "PluginPlace=1"}) +
           "PluginPath=" + pluginPath +
           "\r\nNotDupRun=0\r\nPrinterName=" + EncodeText(QtSpooler::PdfPrinterName(), codeSet) +
           "\r\n";
}

const QByteArray Utf8Comment = ";" + QStringLiteral("このファイルは編集しないで下さい。").toUtf8();
const QByteArray ShiftJisComment = ShiftJis(";このファイルは編集しないで下さい。");

struct CodeSetCase {
    const char* name;
    QByteArray file;
    QString pluginPath;      // as the start-up reads it
    bool logged;             // the debug log says the file was read as Shift_JIS
    const char* changedPath; // set before the exit (UTF-8); null: left as read
    QByteArray saved;        // the file after the exit
};

class SettingsCodeSets : public ::testing::TestWithParam<CodeSetCase> {};

// Under a UTF-8 locale: a file in Shift_JIS reads as Shift_JIS and is saved in it, byte for
// byte when nothing changed; bytes no code set decodes are kept.
TEST_P(SettingsCodeSets, NoTextIsLostAndUnchangedValuesKeepTheirBytes) {
    const CodeSetCase& c = GetParam();
    OverrideSystemCodeSet("UTF-8");
    ProgramFolder folder;
    folder.write("Quorrel.ini", c.file);
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({QStringLiteral("/d")}));
    for (const auto& shown : folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(w.settings().PluginPath, c.pluginPath);
    const QString log = QString::fromUtf8(folder.read("debug.log"));
    EXPECT_EQ(log.contains(QStringLiteral("Shift_JIS (CP932) として読みました")), c.logged)
        << log.toStdString();
    if (c.changedPath)
        w.settings().PluginPath = QString::fromUtf8(c.changedPath);
    w.cmdExit_Click();
    OverrideSystemCodeSet(QByteArray());
    EXPECT_EQ(folder.read("Quorrel.ini"), c.saved);
}

// "/opt/プラグイン" and "≒" in its NEC form, which code page 932 also has elsewhere.
const QByteArray ShiftJisPath = ShiftJis("/opt/プラグイン") + "\x87\x90";
const QString ShiftJisPathText = QStringLiteral("/opt/プラグイン≒");

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCodeSets,
    ::testing::Values(
        CodeSetCase{"ShiftJisUnchanged",
                    CodeSetFile(ShiftJisComment, ShiftJisPath, ShiftJisCodeSet), ShiftJisPathText,
                    true, nullptr, CodeSetFile(ShiftJisComment, ShiftJisPath, ShiftJisCodeSet)},
        CodeSetCase{"ShiftJisChanged", CodeSetFile(ShiftJisComment, ShiftJisPath, ShiftJisCodeSet),
                    ShiftJisPathText, true, "/opt/新しい",
                    CodeSetFile(ShiftJisComment, ShiftJis("/opt/新しい"), ShiftJisCodeSet)},
        CodeSetCase{"ShiftJisChangedToATextOutsideIt",
                    CodeSetFile(ShiftJisComment, ShiftJisPath, ShiftJisCodeSet), ShiftJisPathText,
                    true, "/opt/\xf0\x9f\x93\xb7",
                    CodeSetFile(Utf8Comment, "/opt/\xf0\x9f\x93\xb7")},
        CodeSetCase{"Utf8", CodeSetFile(Utf8Comment, "/opt/プラグイン"),
                    QStringLiteral("/opt/プラグイン"), false, nullptr,
                    CodeSetFile(Utf8Comment, "/opt/プラグイン")},
        CodeSetCase{"BytesOfNoCodeSetKept", CodeSetFile(Utf8Comment, "/opt/bad\xff\xfe"),
                    QStringLiteral("/opt/bad") + DecodeText("\xff\xfe", "UTF-8"), false, nullptr,
                    CodeSetFile(Utf8Comment, "/opt/bad\xff\xfe")},
        CodeSetCase{"BytesOfNoCodeSetChanged", CodeSetFile(Utf8Comment, "/opt/bad\xff\xfe"),
                    QStringLiteral("/opt/bad") + DecodeText("\xff\xfe", "UTF-8"), false,
                    "/opt/good", CodeSetFile(Utf8Comment, "/opt/good")}),
    CaseName());

TEST(SettingsCodeSets, AShiftJisPrinterNameReadsAsItsText) {
    OverrideSystemCodeSet("UTF-8");
    ProgramFolder folder;
    folder.write("Quorrel.ini", ShiftJisComment + "\r\n\r\n[Option]\r\nPrinterName=" +
                                    ShiftJis("経理部のプリンタ") + "\r\n");
    const SettingsFile stored = SettingsFile::Read(folder.settingsFile());
    OverrideSystemCodeSet(QByteArray());
    EXPECT_TRUE(stored.readAsShiftJis());
    EXPECT_EQ(stored.Text(QStringLiteral("PrinterName")), QStringLiteral("経理部のプリンタ"));
}

} // namespace
