// The program as its own process, started and ended as a user's session does it: a portable
// copy of the build's program in a folder of the test's own, under a UTF-8 locale.
#include "app/program_names.h"
#include "platform/system/text_codec.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/portable_copy.h"
#include "support/running_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::PortableCopy;
using quorrel::test::ProgramEnvironment;
using quorrel::test::ReadAll;
using quorrel::test::RunningProgram;
using quorrel::test::WriteAll;

namespace {

// The permissions of owner, group and others.
constexpr auto PermissionBits = QFileDevice::Permissions(0x7077);

// A settings file that a start and an exit give back unchanged: window values on whole
// pixels, the built-in PDF printer, a plug-in folder of its own.
QByteArray SettingsFile(const QByteArray& comment, const QByteArray& pluginPath) {
    return comment +
           "\r\n\r\n[Option]\r\nXpos=1500\r\nYpos=750\r\nXsize=10500\r\nYsize=9000\r\nCenter=1\r\n"
           "KeepRatio=1\r\nMaxPrint=0\r\nPluginPlace=1\r\nPluginPath=" +
           pluginPath +
           "\r\nNotDupRun=0\r\nPrinterName=" + EncodeText(BuiltInPrinterName(), ShiftJisCodeSet) +
           "\r\n";
}

// A file brought over from the program's home platform, in Shift_JIS, under a UTF-8 locale:
// read as Shift_JIS (the debug log says so), and the same bytes after the exit.
TEST(ProgramProcess, AShiftJisSettingsFileRoundTripsByteForByte) {
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    const QByteArray file = SettingsFile(
        EncodeText(QStringLiteral(";このファイルは編集しないで下さい。"), ShiftJisCodeSet),
        EncodeText(QStringLiteral("/opt/プラグイン"), ShiftJisCodeSet) + "\x87\x90");
    const QString settingsFile = program.file(QStringLiteral("Quorrel.ini"));
    const QString log = program.file(QStringLiteral("debug.log"));
    WriteAll(settingsFile, file);
    auto running = program.start({QStringLiteral("/d")});
    ASSERT_TRUE(running->started());
    EXPECT_TRUE(running->waitUntil([&log] {
        return QString::fromUtf8(ReadAll(log))
            .contains(QStringLiteral("Shift_JIS (CP932) として読みました"));
    })) << running->output().toStdString();
    EXPECT_EQ(running->terminate(), 0) << running->output().toStdString();
    EXPECT_EQ(ReadAll(settingsFile), file);
}

// A settings file its owner made read-only is unchanged after a start and an exit of the
// program (run as root, as CI runs the tests, the system itself would let it be replaced).
TEST(ProgramProcess, AReadOnlySettingsFileIsUnchangedAfterTheExit) {
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    const QString settingsFile = program.file(QStringLiteral("Quorrel.ini"));
    const QByteArray file = "[Option]\r\nXpos=1500\r\nCenter=1\r\nPluginPath=/opt/a\r\n";
    WriteAll(settingsFile, file);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(settingsFile, readOnly));
    auto running = program.start({});
    ASSERT_TRUE(running->started());
    // The start-up has read the file once it holds the instance lock; the end it is then asked
    // for runs when the start-up is through.
    const QDir runtime(program.home() + QStringLiteral("/runtime"));
    EXPECT_TRUE(running->waitUntil([&runtime] {
        return !runtime.entryList({QStringLiteral("quorrel-*.lock")}, QDir::Files | QDir::Hidden)
                    .isEmpty();
    })) << running->output().toStdString();
    EXPECT_EQ(running->terminate(), 0) << running->output().toStdString();
    EXPECT_EQ(ReadAll(settingsFile), file);
    EXPECT_EQ(QFileInfo(settingsFile).permissions() & PermissionBits, readOnly);
}

// A picture named on the command line is painted, and nothing else is said, at the first start
// (which decodes it once the window is built and keeps the paper preview's size) and at the next
// (which decodes it from the very start of the process, before Qt's application object exists).
TEST(ProgramProcess, APictureOnTheCommandLineIsPaintedAtEveryStart) {
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    const QString photo = program.home() + QStringLiteral("/photo.jpg");
    QImage picture(2400, 1600, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    ASSERT_TRUE(picture.save(photo, "JPEG"));
    const QString state = program.home() + QStringLiteral("/.local/state/Quorrel/state.ini");
    QProcessEnvironment mark;
    mark.insert(QStringLiteral("QUORREL_PAINT_MARK"), QStringLiteral("1"));
    for (const char* start : {"first", "next"}) {
        SCOPED_TRACE(start);
        auto running = program.start({photo}, mark);
        ASSERT_TRUE(running->started());
        EXPECT_TRUE(running->waitUntil([&running] {
            return running->output().contains(QStringLiteral("quorrel: picture painted at "));
        })) << running->output().toStdString();
        EXPECT_EQ(running->terminate(), 0);
        const QStringList said = running->output().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(said.size(), 1) << running->output().toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("quorrel: picture painted at ")));
        EXPECT_TRUE(QString::fromLatin1(ReadAll(state)).contains(QStringLiteral("previewSize=")));
    }
}

struct InformationCase {
    const char* name;
    QStringList arguments;
    const char* expected; // the start of the answer
};

class ProgramInformation : public ::testing::TestWithParam<InformationCase> {};

// --help and --version answer on the terminal and end with status 0 without a window: there is
// no display to open one on.
TEST_P(ProgramInformation, IsAnsweredWithoutAWindow) {
    const InformationCase& c = GetParam();
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(program.home());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program.file(QStringLiteral("Quorrel")), c.arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.expected))) << out.toStdString();
    if (out.startsWith(QStringLiteral("使い方"))) {
        EXPECT_TRUE(out.contains(QStringLiteral("\n  /d "))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("設定ファイル: ") +
                                 program.file(QStringLiteral("Quorrel.ini"))))
            << out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Quorrel.ini"))));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProgramInformation,
    ::testing::Values(InformationCase{"Help",
                                      {QStringLiteral("--help")},
                                      "使い方: quorrel [/d] [画像ファイル]\n"},
                      InformationCase{"Version", {QStringLiteral("--version")}, "Quorrel 2.52\n"},
                      InformationCase{"HelpWithAPicture",
                                      {QStringLiteral("/d"), QStringLiteral("photo.jpg"),
                                       QStringLiteral("--help")},
                                      "使い方: quorrel"}),
    CaseName());

} // namespace
