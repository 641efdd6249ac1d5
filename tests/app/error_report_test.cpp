#include "app/error_report.h"
#include "app/frm_main.h"
#include "platform/debug_log.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "support/program_folder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::ProgramFolder;

TEST(ErrorReport, FiveLinesShownThenCopiedToTheClipboard) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    QGuiApplication::clipboard()->clear();
    w.ShowErrorReport(Error(-2147221504, QStringLiteral("説明")), LocationLine("Form_Load"));
    const QString expected = QStringLiteral("エラーです。\r\n"
                                            "場所        : Form_Load()\r\n"
                                            "エラー番号 : -2147221504\r\n"
                                            "説明\r\n"
                                            "Ver 2.52");
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text, expected);
    EXPECT_EQ(folder.messages().shown[0].caption, "Lunavell");
    EXPECT_EQ(folder.messages().shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(ErrorReport, StandardDescriptionsComeWithTheirNumbers) {
    const QString text = ErrorReportText(Error(6), LocationLine("OpenFile"));
    EXPECT_EQ(text, QStringLiteral("エラーです。\r\n場所        : OpenFile()\r\nエラー番号 : 6\r\n"
                                   "オーバーフローしました。\r\nVer 2.52"));
}

TEST(DebugLog, TwoEntriesEachFollowedByAnEmptyLine) {
    ProgramFolder folder;
    DebugLog log(folder.path() + "/");
    log.DebugMode = 1;
    log.WriteDebugLog("a");
    log.WriteDebugLog("b");
    EXPECT_EQ(folder.read("debug.log"), "a\r\n\r\nb\r\n\r\n");
    log.WriteDebugLog(QStringLiteral("印刷数 : 1\r\nline 2"));
    EXPECT_EQ(folder.read("debug.log"),
              "a\r\n\r\nb\r\n\r\n" + QStringLiteral("印刷数 : 1\r\nline 2\r\n\r\n").toUtf8());
}

TEST(DebugLog, NothingIsWrittenOutsideDebugMode) {
    ProgramFolder folder;
    DebugLog log(folder.path() + "/");
    log.WriteDebugLog("a");
    EXPECT_FALSE(QFile::exists(folder.file("debug.log")));
}

TEST(DebugLog, AFailureToWriteReachesTheCaller) {
    ProgramFolder folder;
    QDir(folder.path()).mkdir("debug.log");
    DebugLog log(folder.path() + "/");
    log.DebugMode = 1;
    EXPECT_THROW(log.WriteDebugLog("a"), Error);
}

TEST(FileNameOf, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(FileNameOf("/home/me/photo.jpg"), "photo.jpg");
    EXPECT_EQ(FileNameOf("photo.jpg"), "photo.jpg");
    EXPECT_EQ(FileNameOf("/home/me/"), "");
    EXPECT_EQ(FileNameOf("a\\b.png"), "a\\b.png") << "a backslash is part of a Linux name";
}
