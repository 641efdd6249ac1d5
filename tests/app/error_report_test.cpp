/*
 * Checks the error report's text, caption and icon in the recorded message box, and that the same
 * text lands on the clipboard.
 */
#include "app/error_report.h"
#include "app/frm_main.h"
#include "platform/system/error.h"
#include "support/program_folder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::ProgramFolder;

TEST(ErrorReport, FiveLinesShownThenCopiedToTheClipboard) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    // Emptied first, so that a text left from before cannot pass for the copied report.
    QGuiApplication::clipboard()->clear();
    w.ShowErrorReport(Error(-2147221504, QStringLiteral("説明")), LocationLine("Form_Load"));
    // The location gains brackets, "Form_Load" becoming "Form_Load()", and no line break follows
    // the version.
    const QString expected = QStringLiteral("エラーです。\r\n"
                                            "場所        : Form_Load()\r\n"
                                            "エラー番号 : -2147221504\r\n"
                                            "説明\r\n"
                                            "Ver 2.52");
    // Must hold before shown[0] is read.
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text, expected);
    EXPECT_EQ(folder.messages().shown[0].caption, "Lunavell");
    EXPECT_EQ(folder.messages().shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}
