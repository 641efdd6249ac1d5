// The settings record, the printer-names block, the spooler's record operations and the
// device contexts' capabilities, on the queues of the private scheduler.
#include "platform/printing/dev_mode.h"
#include "platform/printing/dev_names.h"
#include "platform/printing/printer_settings.h"
#include "print_fixture.h"
#include "support/raw_bytes.h"

#include <QtEndian>

namespace quorrel::test {
namespace {

// Checks the binary printer settings record and the spooler and device-context calls that carry
// it. A test describes a queue, builds its default record with DefaultSettings, changes paper or
// orientation through the setters, then reads the result back as raw bytes, as page settings or as
// the capabilities of a context made from it. Expected numbers are literal, so a changed offset,
// paper code or rounding shows up here. This helper reports an unknown queue as a non-fatal
// failure and hands back an empty description, so the calling test runs on and may fail again
// further down.
QueueDescription Queue(const QString& name) {
    QtSpooler spooler;
    std::optional<QueueDescription> queue = spooler.Describe(name);
    EXPECT_TRUE(queue.has_value()) << name.toStdString();
    return queue.value_or(QueueDescription{});
}

using SettingsRecordTest = CupsTest;

TEST_F(SettingsRecordTest, DefaultRecordHasThePublicFieldsAtTheirClassicOffsets) {
    const QByteArray record = DefaultSettings(Queue(SheetA));
    // Fatal on a mismatch, because the raw reads below take bytes at fixed offsets and rely on the
    // record being this long: 124 public bytes, then 80 for the driver.
    ASSERT_EQ(record.size(), 124 + 80);
    // The explicit length of 7 takes in the terminating zero, so a name that runs on past "SheetA"
    // fails as well.
    EXPECT_EQ(record.left(7), QByteArray("SheetA\0", 7));                         // dmDeviceName
    EXPECT_EQ(Raw16(record, 32), 0x0401);                                         // dmSpecVersion
    EXPECT_EQ(Raw16(record, 36), 124);                                            // dmSize
    EXPECT_EQ(Raw16(record, 38), 80);                                             // dmDriverExtra
    // The whole mask is compared (0x811F in sum), so a flag set in addition fails just as a
    // missing one does.
    EXPECT_EQ(Raw32(record, 40), 0x1u | 0x2 | 0x4 | 0x8 | 0x10 | 0x100 | 0x8000); // dmFields
    EXPECT_EQ(Raw16(record, 44), 1);    // dmOrientation: portrait
    EXPECT_EQ(Raw16(record, 46), 9);    // dmPaperSize: A4
    // Lengths count tenths of a millimetre: the 297 mm of A4 are stored as 2970.
    EXPECT_EQ(Raw16(record, 48), 2970); // dmPaperLength, 0.1 mm
    EXPECT_EQ(Raw16(record, 50), 2100); // dmPaperWidth, 0.1 mm
    EXPECT_EQ(Raw16(record, 52), 100);  // dmScale
    EXPECT_EQ(Raw16(record, 54), 1);    // dmCopies
}

TEST_F(SettingsRecordTest, TheQueuesDefaultPapersDiffer) {
    // 9 is A4 and 1, on the next line, is Letter; a default that ignored the queue would give both
    // the same code.
    EXPECT_EQ(DevModeInt16(DefaultSettings(Queue(SheetA)), DevModeOffset::PaperSize), 9);
    EXPECT_EQ(DevModeInt16(DefaultSettings(Queue(SheetB)), DevModeOffset::PaperSize), 1);
}

class EveryPageSizeTest : public CupsTest, public ::testing::WithParamInterface<QString> {};

// Each size the queue offers survives the trip through a record and the driver's merge,
// including sizes whose paper code is shared or missing.
TEST_P(EveryPageSizeTest, RoundTripsThroughTheRecord) {
    QtSpooler spooler;
    // "PDF" is a label for the case, replaced here by the printer's real name. The label also
    // serves as the test's name, which may hold only letters, digits and underscores.
    const QString printer =
        GetParam() == QStringLiteral("PDF") ? QtSpooler::PdfPrinterName() : GetParam();
    const QueueDescription queue = Queue(printer);
    // Keeps the loop from passing without checking anything: a queue that was not found has an
    // empty list of sizes.
    ASSERT_GE(queue.pageSizes.size(), 5u);
    for (const QPageSize& size : queue.pageSizes) {
        QByteArray record = DefaultSettings(queue);
        SetPageSize(record, queue, size);
        const std::intptr_t handle = spooler.OpenPrinter(printer);
        // Called without buffers and with mode 0, DocumentProperties returns the size the record
        // needs, which is then allocated before the merge.
        QByteArray merged(spooler.DocumentProperties(handle, nullptr, nullptr, 0), '\0');
        ASSERT_EQ(
            spooler.DocumentProperties(handle, &merged, &record, DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
        spooler.ClosePrinter(handle);
        // The key is compared as well as the code below, since two sizes sharing one paper code
        // could be swapped without the code showing it.
        EXPECT_EQ(ReadPageSettings(queue, merged).pageSize.key(), size.key())
            << size.key().toStdString();
        EXPECT_EQ(DevModeInt16(merged, DevModeOffset::PaperSize), PaperCodeOf(queue, size));
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, EveryPageSizeTest,
                         ::testing::Values(QStringLiteral("SheetA"), QStringLiteral("SheetB"),
                                           QStringLiteral("PDF")),
                         [](const auto& row) { return row.param.toStdString(); });

TEST_F(SettingsRecordTest, PaperCodesOfTheQueueSizes) {
    const QueueDescription queue = Queue(SheetA);
    std::map<QString, std::int16_t> codes;
    for (const QPageSize& size : queue.pageSizes)
        codes[size.key()] = PaperCodeOf(size);
    // A size missing from the queue's list reads as 0 from the map, which matches none of the
    // expected codes.
    EXPECT_EQ(codes[QStringLiteral("A4")], 9);
    EXPECT_EQ(codes[QStringLiteral("Letter")], 1);
    EXPECT_EQ(codes[QStringLiteral("L")], 256); // no code of its own: user-defined
}

// A record whose public paper code was changed after the driver part was written follows the
// public field; a record of the public part alone is read from its paper code, or from its
// length and width for a user-defined size.
TEST_F(SettingsRecordTest, PublicFieldsWinOverAStaleDriverPart) {
    const QueueDescription queue = Queue(SheetA);
    QByteArray record = DefaultSettings(queue); // A4 in both parts
    // Only the public code moves from 9 to 11; the driver part still says A4, so reading A5 shows
    // which of the two decides.
    SetDevModeInt16(record, DevModeOffset::PaperSize, 11);
    EXPECT_EQ(ReadPageSettings(queue, record).pageSize.key(), QStringLiteral("A5"));

    // All zeros apart from what is set below, so there is no driver part to fall back on.
    QByteArray bare(DevModePublicSize, '\0');
    SetDevModeUInt32(bare, DevModeOffset::Fields, DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH);
    // Width and length are flagged as present but still zero here, so B5 can only come from the
    // code 13.
    SetDevModeInt16(bare, DevModeOffset::PaperSize, 13);
    EXPECT_EQ(ReadPageSettings(queue, bare).pageSize.key(), QStringLiteral("B5"));
    // With the user-defined code the dimensions decide: 1000 and 1500 tenths give 100 by 150 mm.
    SetDevModeInt16(bare, DevModeOffset::PaperSize, 256);
    SetDevModeInt16(bare, DevModeOffset::PaperWidth, 1000);
    SetDevModeInt16(bare, DevModeOffset::PaperLength, 1500);
    EXPECT_EQ(ReadPageSettings(queue, bare).pageSize.size(QPageSize::Millimeter), QSizeF(100, 150));
}

// A standard size that the queue does not list (the PDF printer takes any) keeps its code.
TEST_F(SettingsRecordTest, AStandardSizeOutsideTheListKeepsItsCode) {
    const QueueDescription queue = Queue(QtSpooler::PdfPrinterName());
    QByteArray record = DefaultSettings(queue);
    SetPageSize(record, queue, QPageSize(QPageSize::A6));
    const PageSettings settings = ReadPageSettings(queue, record);
    EXPECT_EQ(settings.pageSize.size(QPageSize::Millimeter), QSizeF(105, 148));
    // The size read back must lead to the code that was written, so another pass through a record
    // would not change it.
    EXPECT_EQ(PaperCodeOf(settings.pageSize), DevModeInt16(record, DevModeOffset::PaperSize));
}

TEST_F(SettingsRecordTest, SpoolerRecordSizesAndFailures) {
    QtSpooler spooler;
    EXPECT_EQ(RecordSizeOf(spooler, SheetA), 204);
    EXPECT_EQ(RecordSizeOf(spooler, QtSpooler::PdfPrinterName()), 124 + 80 + 1024);
    EXPECT_EQ(spooler.OpenPrinter(QString()), 0);
    EXPECT_EQ(spooler.OpenPrinter(QStringLiteral("NoSuchQueue")), 0);
    const std::intptr_t handle = spooler.OpenPrinter(SheetA);
    ASSERT_NE(handle, 0);
    QByteArray tooSmall(100, '\0');
    // 100 bytes are fewer than the 204 this queue needs: the call returns a negative value and, as
    // the next check shows, leaves the buffer untouched.
    EXPECT_LT(spooler.DocumentProperties(handle, &tooSmall, nullptr, DM_OUT_BUFFER), 0);
    EXPECT_EQ(tooSmall, QByteArray(100, '\0'));
    spooler.ClosePrinter(handle);
    // A closed handle is refused with a negative result, even for a mere size query.
    EXPECT_LT(spooler.DocumentProperties(handle, nullptr, nullptr, 0), 0);
}

TEST_F(SettingsRecordTest, DefaultPrinterNamesComeFromTheScheduler) {
    QtSpooler spooler;
    const PrinterNames names = spooler.DefaultPrinterNames();
    EXPECT_EQ(names.device, SheetA);
    EXPECT_EQ(names.driver, QStringLiteral("Test Sheet Printer A"));
    EXPECT_EQ(names.port, QStringLiteral("file://") + cupsd().OutputFile(SheetA));
    EXPECT_TRUE(spooler.PrinterNames().contains(QtSpooler::PdfPrinterName()));
}

// One paper on one printer, with the width and height in millimetres expected for its printable
// area after the orientation is applied.
struct CapsCase {
    const char* printer;
    const char* pageKey;
    std::int16_t orientation;
    std::int32_t horz;
    std::int32_t vert;
};

class DeviceCapsTest : public CupsTest, public ::testing::WithParamInterface<CapsCase> {};

// The printable area in whole millimetres, as the queue reports it; the PDF printer prints on
// the whole sheet.
TEST_P(DeviceCapsTest, PrintableAreaInWholeMillimetres) {
    const CapsCase& c = GetParam();
    QtSpooler spooler;
    PrinterDeviceContexts contexts(spooler);
    const QString printer = QString::fromLatin1(c.printer) == QStringLiteral("PDF")
                                ? QtSpooler::PdfPrinterName()
                                : QString::fromLatin1(c.printer);
    const QueueDescription queue = Queue(printer);
    QByteArray record = DefaultSettings(queue);
    // A key that matches no listed size leaves the queue's default paper in the record.
    for (const QPageSize& s : queue.pageSizes)
        if (s.key() == QString::fromLatin1(c.pageKey))
            SetPageSize(record, queue, s);
    SetOrientation(record, c.orientation);
    const std::intptr_t dc = contexts.CreateDC(printer, record);
    ASSERT_NE(dc, 0);
    // Millimetres are rounded to the nearest whole: A4 on SheetA is 210 - 12.7 = 197.3 wide,
    // giving 197, and 297 - 25.4 = 271.6 high, giving 272.
    EXPECT_EQ(contexts.GetDeviceCaps(dc, HORZSIZE), c.horz);
    EXPECT_EQ(contexts.GetDeviceCaps(dc, VERTSIZE), c.vert);
    EXPECT_EQ(contexts.GetDeviceCaps(dc, BITSPIXEL), 24);
    const std::int32_t caps = contexts.GetDeviceCaps(dc, RASTERCAPS);
    // Each flag is tested by itself, so further raster capabilities may be set.
    EXPECT_TRUE(caps & RC_STRETCHBLT);
    EXPECT_TRUE(caps & RC_STRETCHDIB);
    EXPECT_TRUE(contexts.DeleteDC(dc));
    // A deleted context answers 0 instead of its former width.
    EXPECT_EQ(contexts.GetDeviceCaps(dc, HORZSIZE), 0);
}

INSTANTIATE_TEST_SUITE_P(Papers, DeviceCapsTest,
                         ::testing::Values(CapsCase{"SheetA", "A4", DMORIENT_PORTRAIT, 197,
                                                    272}, // 1/4 in sides, 1/2 in top/bottom
                                           CapsCase{"SheetA", "A4", DMORIENT_LANDSCAPE, 272,
                                                    197}, // the same area, turned
                                           CapsCase{"SheetA", "L", DMORIENT_PORTRAIT, 83, 121},
                                           CapsCase{"SheetB", "Letter", DMORIENT_PORTRAIT, 203,
                                                    254},
                                           CapsCase{"PDF", "A4", DMORIENT_PORTRAIT, 210, 297},
                                           CapsCase{"PDF", "A4", DMORIENT_LANDSCAPE, 297, 210},
                                           CapsCase{"PDF", "Letter", DMORIENT_PORTRAIT, 216, 279}),
                         [](const auto& row) {
                             // The orientation belongs in the name because SheetA and PDF each
                             // have A4 twice, and Google Test refuses repeated names.
                             return std::string(row.param.printer) + "_" + row.param.pageKey +
                                    OrientationName(row.param.orientation);
                         });

TEST_F(SettingsRecordTest, ResetKeepsTheHandleAndTakesTheNewPaper) {
    QtSpooler spooler;
    PrinterDeviceContexts contexts(spooler);
    const QueueDescription queue = Queue(SheetA);
    QByteArray record = DefaultSettings(queue);
    const std::intptr_t dc = contexts.CreateDC(SheetA, record);
    SetDevModeInt16(record, DevModeOffset::PaperSize, 11); // A5
    // The same handle is queried afterwards, so the new paper has to reach the existing context:
    // A5 gives 148 - 12.7 = 135.3 and 210 - 25.4 = 184.6, rounded to 135 and 185.
    EXPECT_TRUE(contexts.ResetDC(dc, record));
    EXPECT_EQ(contexts.GetDeviceCaps(dc, HORZSIZE), 135);
    EXPECT_EQ(contexts.GetDeviceCaps(dc, VERTSIZE), 185);
    // An unknown queue yields the null handle 0, which the two calls below turn down with false.
    EXPECT_EQ(contexts.CreateDC(QStringLiteral("NoSuchQueue"), record), 0);
    EXPECT_FALSE(contexts.ResetDC(0, record));
    EXPECT_FALSE(contexts.DeleteDC(0));
}

} // namespace
} // namespace quorrel::test
