// The error report's text and the debug log, without a window.
#include "app/error_report.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

// Gives empty bytes when the file can't be opened, so a missing file looks like an empty one; a
// test for absence has to use QFile::exists.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ErrorReport, StandardDescriptionsComeWithTheirNumbers) {
    // Only the number is given; the overflow sentence in the expected text is looked up from 6.
    const QString text = ErrorReportText(Error(6), LocationLine("OpenFile"));
    EXPECT_EQ(text, QStringLiteral("エラーです。\r\n場所        : OpenFile()\r\nエラー番号 : 6\r\n"
                                   "オーバーフローしました。\r\nVer 2.52"));
}

TEST(DebugLog, TwoEntriesEachFollowedByAnEmptyLine) {
    const QTemporaryDir folder;
    DebugLog log(folder.path() + u'/');
    log.DebugMode = 1;
    log.WriteDebugLog("a");
    log.WriteDebugLog("b");
    EXPECT_EQ(ReadFile(folder.filePath("debug.log")), "a\r\n\r\nb\r\n\r\n");
    // A line break inside an entry stays single; the empty line comes only after the whole entry,
    // which is appended as UTF-8.
    log.WriteDebugLog(QStringLiteral("印刷数 : 1\r\nline 2"));
    EXPECT_EQ(ReadFile(folder.filePath("debug.log")),
              "a\r\n\r\nb\r\n\r\n" + QStringLiteral("印刷数 : 1\r\nline 2\r\n\r\n").toUtf8());
}

TEST(DebugLog, NothingIsWrittenOutsideDebugMode) {
    const QTemporaryDir folder;
    DebugLog log(folder.path() + u'/');
    // DebugMode is left at its initial value here, so this also pins logging as off by default.
    log.WriteDebugLog("a");
    EXPECT_FALSE(QFile::exists(folder.filePath("debug.log")));
}

TEST(DebugLog, AFailureToWriteReachesTheCaller) {
    const QTemporaryDir folder;
    // A folder holding the log's name can't be opened for writing, even by root, which file
    // permissions wouldn't stop.
    QDir(folder.path()).mkdir("debug.log");
    DebugLog log(folder.path() + u'/');
    log.DebugMode = 1;
    EXPECT_THROW(log.WriteDebugLog("a"), Error);
}

TEST(FileNameOf, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(FileNameOf("/home/me/photo.jpg"), "photo.jpg");
    EXPECT_EQ(FileNameOf("photo.jpg"), "photo.jpg");
    // With nothing after the last separator the result is empty, not "me".
    EXPECT_EQ(FileNameOf("/home/me/"), "");
    EXPECT_EQ(FileNameOf("a\\b.png"), "a\\b.png") << "a backslash is part of a Linux name";
}
