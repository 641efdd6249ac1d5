// The preview shows the whole sheet: on a queue whose printable area lies in from the sheet's
// edges, the preview's paper lies that far in on the shaded sheet, and the picture's place in
// the preview (taken from the window's own pixels) is its place on the rendered job within
// 1 mm; on the PDF printer the preview is as it always was.
#include "app/frm_main.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "print/printer_state.h"
#include "print_fixture.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quorrel::test {
namespace {

// Half size on a 96 dpi screen: pixels per millimetre of paper.
constexpr double PreviewPixelsPerMm = 96.0 / 25.4 / 2;

// The box of the strongly coloured pixels of an image (the quadrant picture), in pixels.
QRect ColouredBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int spread =
                std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            if (spread > 120)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

class SheetPreviewTest : public CupsTest {
  protected:
    void Open(const QString& printer) {
        MakeProgram("PrinterName=" + printer.toUtf8());
        ASSERT_TRUE(window().Form_Load({}));
        ASSERT_EQ(window().printer().MyPrinter.DeviceName, printer);
    }
    void Place(const char* x, const char* y, const char* w, const char* h) {
        window().imgPicture()->setPicture(QuadrantPicture(400, 300));
        for (auto [box, text] : {std::pair{window().txtPicX(), x},
                                 {window().txtPicY(), y},
                                 {window().txtPicW(), w},
                                 {window().txtPicH(), h}}) {
            box->setText(QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
};

TEST_F(SheetPreviewTest, ThePictureLiesInThePreviewWhereItLiesOnTheSheet) {
    Open(SheetA);
    // SheetA's A4 printable area begins 6.35 mm from the left and 12.7 mm from the top.
    EXPECT_EQ(window().picPaper()->pos(), QPoint(12, 24));
    Place("20", "30", "80", "60");
    const QRect previewBox = ColouredBox(window().picBack()->grab().toImage());
    ASSERT_FALSE(previewBox.isEmpty());

    DialogChoice choice;
    choice.device = SheetA;
    choice.pageSize = QPageSize(QPageSize::A4);
    m_dialogs->Choose(choice);
    window().cmdPrintout()->click();
    auto& contexts = static_cast<PrinterDeviceContexts&>(*window().services().deviceContexts);
    const DeviceContext* dc = contexts.Find(window().printer().MyPrinter.hDC);
    ASSERT_TRUE(dc && WaitForJob(dc->lastJob()).completed);
    const Placement sheet = Measure(RenderPdf(cupsd().OutputFile(SheetA)));

    EXPECT_NEAR(previewBox.left() / PreviewPixelsPerMm, sheet.mm.left(), 1.0);
    EXPECT_NEAR(previewBox.top() / PreviewPixelsPerMm, sheet.mm.top(), 1.0);
    EXPECT_NEAR(previewBox.width() / PreviewPixelsPerMm, sheet.mm.width(), 1.0);
    // The border around the printable area is shaded; the printable area is white.
    const QImage back = window().picBack()->grab().toImage();
    EXPECT_LT(qGray(back.pixel(5, 5)), 240);
    EXPECT_EQ(back.pixel(300, 400), qRgb(255, 255, 255));
}

TEST_F(SheetPreviewTest, ThePdfPrintersPreviewIsThePaperAtTheCorner) {
    Open(QtSpooler::PdfPrinterName());
    EXPECT_EQ(window().picPaper()->pos(), QPoint(0, 0));
    Place("20", "30", "80", "60");
    const QRect previewBox = ColouredBox(window().picBack()->grab().toImage());
    EXPECT_NEAR(previewBox.left() / PreviewPixelsPerMm, 20, 1.0);
    EXPECT_NEAR(previewBox.top() / PreviewPixelsPerMm, 30, 1.0);
}

} // namespace
} // namespace quorrel::test
