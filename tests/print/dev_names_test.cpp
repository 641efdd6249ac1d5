// The printer-names block and the flags of the program's printer dialogs, without a printer.
#include "platform/dialogs/printer_dialogs.h"
#include "platform/printing/dev_names.h"
#include "support/raw_bytes.h"

#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

TEST(DevNamesTest, LayoutOfTheNamesBlock) {
    const QByteArray block =
        BuildDevNames({QStringLiteral("drv"), QStringLiteral("SheetA"), QStringLiteral("file:/x")});
    ASSERT_EQ(block.size(), 264);
    EXPECT_EQ(Raw16(block, 0), 8);
    EXPECT_EQ(Raw16(block, 2), 8 + 3 + 1);
    EXPECT_EQ(Raw16(block, 4), 12 + 6 + 1);
    EXPECT_EQ(Raw16(block, 6), 0);
    EXPECT_EQ(block.mid(8, 19), QByteArray("drv\0SheetA\0file:/x\0", 19));
    EXPECT_EQ(block.mid(27), QByteArray(264 - 27, ' '));
    const PrinterNames back = ReadDevNames(block);
    EXPECT_EQ(back.driver, QStringLiteral("drv"));
    EXPECT_EQ(back.device, QStringLiteral("SheetA"));
    EXPECT_EQ(back.port, QStringLiteral("file:/x"));
}

TEST(DevNamesTest, NamesBeyondTheBlockAreCutOff) {
    const QString longName(300, u'p');
    const QByteArray block =
        BuildDevNames({QStringLiteral("drv"), QStringLiteral("dev"), longName});
    ASSERT_EQ(block.size(), 264);
    EXPECT_EQ(ReadDevNames(block).port, QString(264 - 16, u'p'));
    const QByteArray overLong =
        BuildDevNames({longName, QStringLiteral("dev"), QStringLiteral("port")});
    EXPECT_EQ(ReadDevNames(overLong).device, QString()); // its offset lies past the block
}

// The print-setup dialog of the printer-settings command and the print command's dialog take
// the flags of the classic dialogs: 0xC0040 and 0xC0004.
TEST(PrinterDialogFlags, AreTheClassicValues) {
    EXPECT_EQ(PrinterSetupDialogFlags, 0xC0040);
    EXPECT_EQ(PrintDialogFlags, 0xC0004);
}

} // namespace
} // namespace quorrel::test
