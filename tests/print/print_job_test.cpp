// The print job over the device-context seam: the trace, the methods and their fallback, the
// destination in 0.01 mm, and the memory devices and bitmaps it builds on. The printer here is
// a page image of the test's own; memory devices, sections and transfers are the real ones.
#include "common/error_numbers.h"
#include "platform/printing/device_handles.h"
#include "platform/system/debug_log.h"
#include "platform/system/text_codec.h"
#include "print/print_job.h"
#include "print/printer_state.h"
#include "support/case_name.h"
#include "support/error_of.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace quorrel::test {
namespace {

// A printer whose page is an image at 4 pixels to the millimetre (A4), its printable area
// starting 5 mm from the left and 10 mm from the top.
class PagePrinter : public PrinterDevice {
  public:
    static constexpr double Dpmm = 4.0;
    std::int32_t rasterCaps =
        RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    QImage page;
    QString documentName;
    int finished = 0, abandoned = 0, pages = 0;
    std::vector<bool> originals; // for each picture drawn: whether its encoded form came along

    void Reset(const QByteArray&) override {}
    std::int32_t Caps(std::int32_t index) const override {
        return index == RASTERCAPS ? rasterCaps : index == BITSPIXEL ? 24 : 0;
    }
    double DotsPerMm() const override { return Dpmm; }
    QPointF PrintableOrigin() const override { return QPointF(5, 10) * Dpmm; }
    bool BeginDocument(const QString& name) override {
        documentName = name;
        page = QImage(840, 1188, QImage::Format_RGB32);
        page.fill(Qt::white);
        pages = 1;
        return m_painter.begin(&page);
    }
    bool NextPage() override { return ++pages > 0; }
    bool DrawPicture(QRectF destination, const Picture& picture, QRectF source, bool smooth,
                     const EncodedPicture* original) override {
        if (!m_painter.isActive())
            return false;
        originals.push_back(original != nullptr);
        // The encoded form is what a real device would carry; its pixels are not read here.
        if (!original)
            PaintPicture(m_painter, destination, picture.Image(), source, smooth);
        return true;
    }
    bool FinishDocument() override {
        ++finished;
        return m_painter.end();
    }
    void AbandonDocument() override {
        ++abandoned;
        m_painter.end();
    }

  private:
    QPainter m_painter;
};

// The device contexts with page printers, and the faults a real device cannot be made to
// show: a direct stretch that fails, a halftone mode the device refuses. The source widths of
// the transfers are recorded.
class SeamContexts : public DeviceContextTable {
  public:
    bool failStretchBlt = false;
    bool refuseHalftone = false;
    std::vector<std::int32_t> stretchBltWidths, stretchDIBitsWidths;
    PagePrinter* last = nullptr;

    std::int32_t SetStretchBltMode(std::intptr_t dc, std::int32_t mode) override {
        if (refuseHalftone && mode == HALFTONE)
            return 0;
        return DeviceContextTable::SetStretchBltMode(dc, mode);
    }
    std::int32_t StretchBlt(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, std::intptr_t source, std::int32_t sx, std::int32_t sy,
                            std::int32_t sw, std::int32_t sh, std::uint32_t rop) override {
        if (FindPrinter(dc)) {
            stretchBltWidths.push_back(sw);
            if (failStretchBlt)
                return 0;
        }
        return DeviceContextTable::StretchBlt(dc, x, y, w, h, source, sx, sy, sw, sh, rop);
    }
    std::int32_t StretchDIBits(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                               std::int32_t sh, const void* bits, const BitmapInfoHeader& header,
                               std::uint32_t usage, std::uint32_t rop) override {
        stretchDIBitsWidths.push_back(sw);
        return DeviceContextTable::StretchDIBits(dc, x, y, w, h, sx, sy, sw, sh, bits, header,
                                                 usage, rop);
    }

  protected:
    std::unique_ptr<PrinterDevice> MakePrinter(const QString&, const QByteArray&) override {
        auto printer = std::make_unique<PagePrinter>();
        last = printer.get();
        return printer;
    }
};

// A picture with a distinct colour in each corner pixel, the rest grey.
QImage CornerPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(width - 1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, height - 1, qRgb(0, 0, 255));
    picture.setPixel(width - 1, height - 1, qRgb(255, 255, 0));
    return picture;
}

class PrintJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        log.DebugMode = 1;
        printer.Copies = 1;
        printer.hDC = contexts.CreateDC(QStringLiteral("Page"), {});
        ASSERT_EQ(printer.hDC, 0x1001);
        page = contexts.last;
    }

    std::int32_t Print(const QImage& picture, float x, float y, float w, float h) {
        holder.SetPicture(contexts, picture);
        const std::int32_t result = PrintPicture(
            {contexts, printer, log, QStringLiteral("Lunavell - photo.jpg")}, holder, x, y, w, h);
        holder.Clear();
        return result;
    }
    QString Logged() const {
        QFile file(log.path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return FromSystemText(file.readAll());
    }

    QTemporaryDir folder;
    DebugLog log{folder.path() + QStringLiteral("/")};
    SeamContexts contexts;
    PrinterRecord printer;
    PictureHolder holder;
    PagePrinter* page = nullptr;
};

// --- the trace --------------------------------------------------------------------------------

struct TraceCase {
    const char* name;
    std::int32_t rasterCaps;
    bool failStretchBlt;
    bool refuseHalftone;
    bool noDevice;
    bool transferred;
    std::vector<const char16_t*> lines;
};

void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::int32_t AllCaps =
    RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

// Handles: the printer 0x1001, the holder's bitmap 0x1002 and its context 0x1003, the bitmap
// method's context 0x1004 and section 0x1005; the stock bitmap is 0x1000.
const TraceCase TraceCases[] = {
    {"DirectStretch",
     AllCaps,
     false,
     false,
     false,
     true,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x2A81",
      u"StretchBlt       : サポート",
      u"StretchDIBits    : サポート",
      u"SetDIBitsToDevice: サポート",
      u"SetDIBits        : サポート",
      u"BitBlt           : サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():4",
      u"SetBrushOrgEx()    :1",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"StretchBlt():1",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"BitmapAtOnce",
     RC_STRETCHDIB | RC_BITBLT,
     false,
     false,
     false,
     true,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x2001",
      u"StretchBlt       : 非サポート",
      u"StretchDIBits    : サポート",
      u"SetDIBitsToDevice: 非サポート",
      u"SetDIBits        : 非サポート",
      u"BitBlt           : サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():4",
      u"SetBrushOrgEx()    :1",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"CreateCompatibleDC():0x1004",
      u"CreateDIBSection()  :0x1005",
      u"SelectObject()      :0x1000",
      u"BitBlt():1",
      u"StretchDIBits():6",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"DirectFailsThenBitmap",
     AllCaps,
     true,
     false,
     false,
     true,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x2A81",
      u"StretchBlt       : サポート",
      u"StretchDIBits    : サポート",
      u"SetDIBitsToDevice: サポート",
      u"SetDIBits        : サポート",
      u"BitBlt           : サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():4",
      u"SetBrushOrgEx()    :1",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"StretchBlt():0",
      u"",
      u"retry...",
      u"",
      u"CreateCompatibleDC():0x1004",
      u"CreateDIBSection()  :0x1005",
      u"SelectObject()      :0x1000",
      u"BitBlt():1",
      u"StretchDIBits():6",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"DirectFailsNoBitmap",
     RC_STRETCHBLT,
     true,
     false,
     false,
     false,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x800",
      u"StretchBlt       : サポート",
      u"StretchDIBits    : 非サポート",
      u"SetDIBitsToDevice: 非サポート",
      u"SetDIBits        : 非サポート",
      u"BitBlt           : 非サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():4",
      u"SetBrushOrgEx()    :1",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"StretchBlt():0",
      u"",
      u"retry...",
      u"",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"NeitherMethod",
     RC_BITBLT | RC_DIBTODEV,
     false,
     false,
     false,
     false,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x201",
      u"StretchBlt       : 非サポート",
      u"StretchDIBits    : 非サポート",
      u"SetDIBitsToDevice: サポート",
      u"SetDIBits        : 非サポート",
      u"BitBlt           : サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():4",
      u"SetBrushOrgEx()    :1",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"HalftoneRefused",
     AllCaps,
     false,
     true,
     false,
     true,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x1001",
      u"GetDeviceCaps(BITSPIXEL): 24bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x2A81",
      u"StretchBlt       : サポート",
      u"StretchDIBits    : サポート",
      u"SetDIBitsToDevice: サポート",
      u"SetDIBits        : サポート",
      u"BitBlt           : サポート",
      u"",
      u"SetStretchBltMode():1",
      u"GetStretchBltMode():3",
      u"SetBrushOrgEx()    :0",
      u"",
      u"StartDoc()  :1",
      u"StartPage() :1",
      u"SetMapMode():1",
      u"StretchBlt():1",
      u"EndPage():1",
      u"EndDoc() :1",
      u""}},
    {"NoDeviceContext",
     AllCaps,
     false,
     false,
     true,
     false,
     {u"印刷数 : 1",
      u"MyPrinter.hDC : 0x0",
      u"GetDeviceCaps(BITSPIXEL): 0bit色",
      u"GetDeviceCaps(RASTERCAPS): 0x0",
      u"StretchBlt       : 非サポート",
      u"StretchDIBits    : 非サポート",
      u"SetDIBitsToDevice: 非サポート",
      u"SetDIBits        : 非サポート",
      u"BitBlt           : 非サポート",
      u"",
      u"SetStretchBltMode():0",
      u"GetStretchBltMode():0",
      u"SetBrushOrgEx()    :0",
      u"",
      u"StartDoc()  :0",
      u"StartPage() :0",
      u"SetMapMode():0",
      u"EndPage():0",
      u"EndDoc() :0",
      u""}},
};

class TraceTest : public PrintJobTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceTest, TraceAndResult) {
    const TraceCase& c = GetParam();
    page->rasterCaps = c.rasterCaps;
    contexts.failStretchBlt = c.failStretchBlt;
    contexts.refuseHalftone = c.refuseHalftone;
    if (c.noDevice)
        printer.hDC = 0;

    const std::int32_t result = Print(CornerPicture(8, 6), 10, 20, 100, 50);

    EXPECT_EQ(result != 0, c.transferred) << result;
    QString expected;
    for (const char16_t* line : c.lines)
        expected += QString::fromUtf16(line) + QStringLiteral("\r\n");
    // One entry: the trace, then the log's own empty line.
    EXPECT_EQ(Logged().toStdString(), (expected + QStringLiteral("\r\n\r\n")).toStdString());
    if (!c.noDevice) {
        // Page and document ended in every case, the stretching mode restored.
        EXPECT_EQ(page->finished, 1);
        EXPECT_EQ(page->abandoned, 0);
        EXPECT_EQ(contexts.GetStretchBltMode(printer.hDC), BLACKONWHITE);
    }
    // Everything the job made is released again; the holder is cleared by the test.
    EXPECT_EQ(contexts.count(), 1u);
    EXPECT_EQ(contexts.bitmapCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, TraceTest, ::testing::ValuesIn(TraceCases), CaseName());

TEST_F(PrintJobTest, CopiesNameTheDocumentAndOpenTheTrace) {
    printer.Copies = 2;
    Print(CornerPicture(8, 6), 10, 20, 100, 50);
    EXPECT_EQ(page->documentName, QStringLiteral("Lunavell - photo.jpg (2枚)"));
    EXPECT_EQ(page->pages, 1);
    EXPECT_TRUE(Logged().startsWith(QStringLiteral("印刷数 : 2\r\n")));
}

TEST_F(PrintJobTest, DebugModeOffWritesNoLog) {
    log.DebugMode = 0;
    EXPECT_NE(Print(CornerPicture(8, 6), 10, 20, 100, 50), 0);
    EXPECT_FALSE(QFile::exists(log.path()));
}

// --- the destination --------------------------------------------------------------------------

struct DestinationCase {
    const char* name;
    float X, Y, W, H;
    std::int32_t x, y, w, h;
};

class DestinationTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationTest, HundredfoldRoundedHalfToEven) {
    const DestinationCase& c = GetParam();
    const HiMetricRect d = HiMetricDestination(c.X, c.Y, c.W, c.H);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(d.w, c.w);
    EXPECT_EQ(d.h, c.h);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, DestinationTest,
                         ::testing::Values(DestinationCase{"WholeMillimetres", 10, 20, 100, 50,
                                                           1000, -2000, 10000, -5000},
                                           DestinationCase{"HalvesToEven", 0.125f, 0.375f, 0.125f,
                                                           0.375f, 12, -38, 12, -38},
                                           DestinationCase{"HalfAHundredthToZero", 0.375f, 0.125f,
                                                           2.5f, 0.005f, 38, -12, 250, 0}),
                         CaseName());

TEST(DestinationOverflow, BeyondThirtyTwoBitsIsAnOverflow) {
    EXPECT_EQ(ErrorOf([] { HiMetricDestination(0, 0, 3.0e7f, 10); }), ErrorNumber::Overflow);
}

// An overflow at the first transfer abandons the started document: nothing reaches the
// spooler, no trace is written, and the error passes on.
TEST_F(PrintJobTest, OverflowAbandonsTheDocument) {
    holder.SetPicture(contexts, CornerPicture(8, 6));
    const std::int32_t error = ErrorOf([&] {
        PrintPicture({contexts, printer, log, QStringLiteral("Lunavell")}, holder, 0, 0, 3.0e7f,
                     10);
    });
    EXPECT_EQ(error, ErrorNumber::Overflow);
    EXPECT_EQ(page->abandoned, 1);
    EXPECT_EQ(page->finished, 0);
    EXPECT_FALSE(QFile::exists(log.path()));
    // The context takes the next document.
    EXPECT_NE(contexts.StartDoc(printer.hDC, QStringLiteral("next")), 0);
}

// --- what reaches the page --------------------------------------------------------------------

// The pixel of the page at a point in millimetres from the printable area's corner.
QRgb PageAt(const QImage& page, double xMm, double yMm) {
    return page.pixel(static_cast<int>((5 + xMm) * PagePrinter::Dpmm),
                      static_cast<int>((10 + yMm) * PagePrinter::Dpmm));
}

class MethodTest : public PrintJobTest, public ::testing::WithParamInterface<bool> {};

// The picture lands at X, Y, W, H from the printable area's corner, upright, by either method.
TEST_P(MethodTest, PictureLandsUprightInTheRectangle) {
    if (GetParam())
        page->rasterCaps = RC_STRETCHDIB;
    // 8 x 6 pixels over 40 x 30 mm: each pixel 5 mm square.
    ASSERT_NE(Print(QuadrantPicture(8, 6), 10, 20, 40, 30), 0);
    const QImage& p = page->page;
    EXPECT_EQ(PageAt(p, 15, 25), qRgb(255, 0, 0));
    EXPECT_EQ(PageAt(p, 45, 25), qRgb(0, 255, 0));
    EXPECT_EQ(PageAt(p, 15, 45), qRgb(0, 0, 255));
    EXPECT_EQ(PageAt(p, 45, 45), qRgb(255, 255, 0));
    EXPECT_EQ(PageAt(p, 9.5, 30), qRgb(255, 255, 255));
    EXPECT_EQ(PageAt(p, 50.5, 30), qRgb(255, 255, 255));
    EXPECT_EQ(PageAt(p, 30, 19.5), qRgb(255, 255, 255));
    EXPECT_EQ(PageAt(p, 30, 50.5), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Methods, MethodTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Bitmap" : "Direct"; });

// 101 columns: the bitmap method sends the left 100 stretched over the whole width, the direct
// method all 101.
TEST_F(PrintJobTest, BitmapMethodLeavesOutColumnsBeyondAMultipleOfFour) {
    QImage picture(101, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 4; ++y)
        picture.setPixel(100, y, qRgb(255, 0, 0));

    page->rasterCaps = RC_STRETCHDIB;
    ASSERT_NE(Print(picture, 0, 0, 101, 20), 0);
    EXPECT_EQ(contexts.stretchDIBitsWidths, std::vector<std::int32_t>{100});
    EXPECT_EQ(PageAt(page->page, 100.5, 10), qRgb(0, 0, 255));

    page->rasterCaps = AllCaps;
    ASSERT_NE(Print(picture, 0, 0, 101, 20), 0);
    EXPECT_EQ(contexts.stretchBltWidths, std::vector<std::int32_t>{101});
    EXPECT_EQ(PageAt(page->page, 100.5, 10), qRgb(255, 0, 0));
}

// Narrower than 4 pixels the bitmap method has no columns: no section is made, nothing is read
// or written outside a buffer (the sanitizer build watches), and the attempt fails.
TEST_F(PrintJobTest, BitmapMethodOfAPictureNarrowerThanFourFails) {
    page->rasterCaps = RC_STRETCHDIB;
    EXPECT_EQ(Print(CornerPicture(3, 5), 10, 20, 30, 50), 0);
    EXPECT_TRUE(Logged().contains(QStringLiteral("CreateDIBSection()  :0x0\r\n\r\nretry...")));
    EXPECT_TRUE(contexts.stretchDIBitsWidths.empty());
    EXPECT_EQ(contexts.bitmapCount(), 0u);
}

// --- a picture's encoded form ----------------------------------------------------------------

struct OriginalCase {
    const char* name;
    std::int32_t rasterCaps;
    bool paintedOver; // a pixel copied into the holder's bitmap before the print
    QSize storedSize; // of the encoded form that comes with the 8 x 6 picture
    QImageIOHandler::Transformations orientation;
    bool passed; // the encoded form reached the page with the picture
};

void PrintTo(const OriginalCase& c, std::ostream* os) {
    *os << c.name;
}

class OriginalTest : public PrintJobTest, public ::testing::WithParamInterface<OriginalCase> {};

// The encoded form goes to the printer with the direct stretch of the whole, untouched bitmap
// it shows, and with nothing else.
TEST_P(OriginalTest, EncodedFormOnlyForTheWholeUntouchedPicture) {
    const OriginalCase& c = GetParam();
    page->rasterCaps = c.rasterCaps;
    EncodedPicture original;
    original.jpeg = QByteArrayLiteral("\xFF\xD8 the printer here never reads it");
    original.storedSize = c.storedSize;
    original.components = 3;
    original.orientation = c.orientation;
    holder.SetPicture(contexts, QuadrantPicture(8, 6), original);
    if (c.paintedOver) {
        const std::intptr_t other = contexts.CreateCompatibleDC(0);
        ASSERT_NE(contexts.BitBlt(holder.hDC(), 0, 0, 1, 1, other, 0, 0, SRCCOPY), 0);
        contexts.DeleteDC(other);
    }
    ASSERT_NE(PrintPicture({contexts, printer, log, QStringLiteral("Lunavell - photo.jpg")}, holder,
                           10, 20, 40, 30),
              0);
    holder.Clear();
    EXPECT_EQ(page->originals, std::vector<bool>{c.passed});
}

const OriginalCase OriginalCases[] = {
    {"DirectStretch", AllCaps, false, QSize(8, 6), QImageIOHandler::TransformationNone, true},
    {"DirectStretchOfATurnedFile", AllCaps, false, QSize(6, 8),
     QImageIOHandler::TransformationRotate90, true},
    {"BitmapMethod", RC_STRETCHDIB, false, QSize(8, 6), QImageIOHandler::TransformationNone, false},
    {"PaintedOver", AllCaps, true, QSize(8, 6), QImageIOHandler::TransformationNone, false},
    {"AnotherPicturesSize", AllCaps, false, QSize(6, 8), QImageIOHandler::TransformationNone,
     false},
};

INSTANTIATE_TEST_SUITE_P(Transfers, OriginalTest, ::testing::ValuesIn(OriginalCases), CaseName());

struct DecodeCase {
    const char* name;
    std::int32_t rasterCaps;
    bool withOriginal;
    int decodes; // full decodes of the picture during the print
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeTest : public PrintJobTest, public ::testing::WithParamInterface<DecodeCase> {};

// A picture that the printer takes in its encoded form is never decoded for the print; one
// whose pixels a transfer reads is decoded once, and lands on the page all the same.
TEST_P(DecodeTest, PixelsDecodedOnlyWhenATransferReadsThem) {
    const DecodeCase& c = GetParam();
    page->rasterCaps = c.rasterCaps;
    int decodes = 0;
    auto picture = std::make_shared<Picture>(
        QSize(8, 6),
        [&decodes](QSize size) {
            decodes += size.isEmpty() ? 1 : 0;
            return QuadrantPicture(8, 6);
        },
        QImage());
    if (c.withOriginal) {
        EncodedPicture original;
        original.jpeg = QByteArrayLiteral("\xFF\xD8 the printer here never reads it");
        original.storedSize = QSize(8, 6);
        original.components = 3;
        picture->KeepEncodedOriginal(original);
    }
    holder.SetPicture(contexts, picture);
    EXPECT_EQ(holder.ScaleWidth(), 8);
    EXPECT_EQ(holder.ScaleHeight(), 6);
    ASSERT_NE(PrintPicture({contexts, printer, log, QStringLiteral("Lunavell - photo.jpg")}, holder,
                           10, 20, 40, 30),
              0);
    holder.Clear();
    EXPECT_EQ(decodes, c.decodes);
    EXPECT_EQ(page->originals, std::vector<bool>{c.withOriginal && c.decodes == 0});
}

const DecodeCase DecodeCases[] = {
    {"EncodedFormOnTheDirectStretch", AllCaps, true, 0},
    {"EncodedFormOnTheBitmapMethod", RC_STRETCHDIB, true, 1},
    {"PixelsOnTheDirectStretch", AllCaps, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Transfers, DecodeTest, ::testing::ValuesIn(DecodeCases), CaseName());

// --- memory devices and bitmaps ---------------------------------------------------------------

class MemoryDeviceTest : public PrintJobTest {};

// BitBlt copies exact pixels into a top-down 24-bit section: blue, green, red bytes, rows of
// a multiple of 4 bytes from the top.
TEST_F(MemoryDeviceTest, BitBltFillsASectionTopDown) {
    const std::intptr_t picture = contexts.CreateBitmap(CornerPicture(5, 3));
    const std::intptr_t source = contexts.CreateCompatibleDC(0);
    contexts.SelectObject(source, picture);
    const std::intptr_t mem = contexts.CreateCompatibleDC(source);
    BitmapInfoHeader header;
    header.biWidth = 5;
    header.biHeight = -3;
    std::uint8_t* bits = nullptr;
    const std::intptr_t dib = contexts.CreateDIBSection(mem, header, DIB_RGB_COLORS, &bits);
    ASSERT_NE(dib, 0);
    ASSERT_NE(bits, nullptr);
    EXPECT_NE(contexts.SelectObject(mem, dib), 0);
    EXPECT_NE(contexts.BitBlt(mem, 0, 0, 5, 3, source, 0, 0, SRCCOPY), 0);
    const int stride = 16; // 15 bytes padded to 16
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = bits + y * stride + x * 3;
        return qRgb(p[2], p[1], p[0]);
    };
    EXPECT_EQ(pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(4, 0), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(0, 2), qRgb(0, 0, 255));
    EXPECT_EQ(pixel(4, 2), qRgb(255, 255, 0));
    EXPECT_EQ(pixel(2, 1), qRgb(128, 128, 128));
    EXPECT_TRUE(contexts.DeleteObject(dib));
    EXPECT_TRUE(contexts.DeleteDC(mem));
    EXPECT_TRUE(contexts.DeleteObject(picture));
    EXPECT_TRUE(contexts.DeleteDC(source));
}

struct DibCase {
    const char* name;
    std::int32_t height; // negative: top-down
};

class DibDirectionTest : public PrintJobTest, public ::testing::WithParamInterface<DibCase> {};

// StretchDIBits draws a bitmap upright whichever way its rows are stored.
TEST_P(DibDirectionTest, StretchDIBitsDrawsUpright) {
    // 4 x 2: the first stored row red, the second blue.
    std::vector<std::uint8_t> bytes(12 * 2);
    for (int x = 0; x < 4; ++x) {
        bytes[x * 3 + 2] = 255;
        bytes[12 + x * 3] = 255;
    }
    BitmapInfoHeader header;
    header.biWidth = 4;
    header.biHeight = GetParam().height;
    const std::intptr_t mem = contexts.CreateCompatibleDC(0);
    const std::intptr_t target = contexts.CreateBitmap(QImage(8, 4, QImage::Format_RGB32));
    contexts.SelectObject(mem, target);
    EXPECT_EQ(contexts.StretchDIBits(mem, 0, 0, 8, 4, 0, 0, 4, 2, bytes.data(), header,
                                     DIB_RGB_COLORS, SRCCOPY),
              2);
    const QImage drawn = contexts.SelectedBitmap(mem);
    const QRgb first = qRgb(255, 0, 0), second = qRgb(0, 0, 255);
    const bool topDown = header.biHeight < 0;
    EXPECT_EQ(drawn.pixel(3, 0), topDown ? first : second);
    EXPECT_EQ(drawn.pixel(3, 3), topDown ? second : first);
}

INSTANTIATE_TEST_SUITE_P(Rows, DibDirectionTest,
                         ::testing::Values(DibCase{"TopDown", -2}, DibCase{"BottomUp", 2}),
                         CaseName());

// A negative extent on one side mirrors, as on a device.
TEST_F(MemoryDeviceTest, NegativeWidthMirrors) {
    const std::intptr_t source = contexts.CreateCompatibleDC(0);
    contexts.SelectObject(source, contexts.CreateBitmap(CornerPicture(4, 4)));
    const std::intptr_t mem = contexts.CreateCompatibleDC(0);
    contexts.SelectObject(mem, contexts.CreateBitmap(QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_NE(contexts.StretchBlt(mem, 4, 0, -4, 4, source, 0, 0, 4, 4, SRCCOPY), 0);
    EXPECT_EQ(contexts.SelectedBitmap(mem).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(contexts.SelectedBitmap(mem).pixel(3, 0), qRgb(255, 0, 0));
}

// Sections and transfers that describe nothing drawable, or reach outside the source, fail.
TEST_F(MemoryDeviceTest, UndrawableRequestsFail) {
    std::uint8_t* bits = reinterpret_cast<std::uint8_t*>(this);
    BitmapInfoHeader header;
    header.biWidth = 0;
    header.biHeight = -5;
    EXPECT_EQ(contexts.CreateDIBSection(0, header, DIB_RGB_COLORS, &bits), 0);
    EXPECT_EQ(bits, nullptr);
    header.biWidth = 4;
    header.biBitCount = 32;
    EXPECT_EQ(contexts.CreateDIBSection(0, header, DIB_RGB_COLORS, &bits), 0);
    header.biBitCount = 24;
    header.biHeight = 5; // bottom-up sections are not made
    EXPECT_EQ(contexts.CreateDIBSection(0, header, DIB_RGB_COLORS, &bits), 0);

    const std::intptr_t source = contexts.CreateCompatibleDC(0);
    contexts.SelectObject(source, contexts.CreateBitmap(CornerPicture(4, 4)));
    const std::intptr_t mem = contexts.CreateCompatibleDC(0);
    contexts.SelectObject(mem, contexts.CreateBitmap(QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_EQ(contexts.StretchBlt(mem, 0, 0, 4, 4, source, 1, 0, 4, 4, SRCCOPY), 0);
    EXPECT_EQ(contexts.StretchBlt(mem, 0, 0, 4, 4, source, 0, 0, 4, 4, 0x00EE0086), 0);
    // A printer is no source, and draws only on a started page.
    EXPECT_EQ(contexts.StretchBlt(mem, 0, 0, 4, 4, printer.hDC, 0, 0, 4, 4, SRCCOPY), 0);
    EXPECT_EQ(contexts.StretchBlt(printer.hDC, 0, 0, 4, 4, source, 0, 0, 4, 4, SRCCOPY), 0);
}

// The handle 0 fails every call.
TEST_F(MemoryDeviceTest, HandleZeroFailsEveryCall) {
    BitmapInfoHeader header;
    header.biWidth = 4;
    header.biHeight = -4;
    const std::vector<std::uint8_t> bytes(48);
    const std::intptr_t source = contexts.CreateCompatibleDC(0);
    EXPECT_FALSE(contexts.ResetDC(0, {}));
    EXPECT_FALSE(contexts.DeleteDC(0));
    EXPECT_EQ(contexts.GetDeviceCaps(0, RASTERCAPS), 0);
    EXPECT_EQ(contexts.SetStretchBltMode(0, HALFTONE), 0);
    EXPECT_EQ(contexts.GetStretchBltMode(0), 0);
    EXPECT_EQ(contexts.SetBrushOrgEx(0, 0, 0), 0);
    EXPECT_EQ(contexts.SetMapMode(0, MM_HIMETRIC), 0);
    EXPECT_EQ(contexts.StartDoc(0, QStringLiteral("x")), 0);
    EXPECT_EQ(contexts.StartPage(0), 0);
    EXPECT_EQ(contexts.EndPage(0), 0);
    EXPECT_EQ(contexts.EndDoc(0), 0);
    EXPECT_EQ(contexts.AbortDoc(0), 0);
    EXPECT_EQ(contexts.SelectObject(0, contexts.CreateBitmap(CornerPicture(4, 4))), 0);
    EXPECT_EQ(contexts.SelectObject(source, 0), 0);
    EXPECT_FALSE(contexts.DeleteObject(0));
    EXPECT_EQ(contexts.BitBlt(0, 0, 0, 4, 4, source, 0, 0, SRCCOPY), 0);
    EXPECT_EQ(contexts.BitBlt(source, 0, 0, 1, 1, 0, 0, 0, SRCCOPY), 0);
    EXPECT_EQ(contexts.StretchBlt(0, 0, 0, 4, 4, source, 0, 0, 1, 1, SRCCOPY), 0);
    EXPECT_EQ(contexts.StretchDIBits(0, 0, 0, 4, 4, 0, 0, 4, 4, bytes.data(), header,
                                     DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(contexts.CreateBitmap(QImage()), 0);
}

// Map mode and stretching mode answer with the mode before; unknown modes fail and change
// nothing.
TEST_F(MemoryDeviceTest, ModesAnswerTheirPredecessor) {
    EXPECT_EQ(contexts.SetMapMode(printer.hDC, MM_HIMETRIC), MM_TEXT);
    EXPECT_EQ(contexts.SetMapMode(printer.hDC, 7), 0);
    EXPECT_EQ(contexts.SetMapMode(printer.hDC, MM_TEXT), MM_HIMETRIC);
    EXPECT_EQ(contexts.SetStretchBltMode(printer.hDC, HALFTONE), BLACKONWHITE);
    EXPECT_EQ(contexts.SetStretchBltMode(printer.hDC, 9), 0);
    EXPECT_EQ(contexts.GetStretchBltMode(printer.hDC), HALFTONE);
}

} // namespace
} // namespace quorrel::test
