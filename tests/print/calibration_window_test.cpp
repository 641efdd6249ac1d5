// The window's printer calibration on a queue of the private scheduler: the dialog keeps what
// the user enters for the printer and paper, the window's print then lands moved by exactly
// that on the rendered job, the calibration sheet puts its marks where it says they are, and
// the PDF printer offers nothing to calibrate.
#include "app/frm_main.h"
#include "app/state_file.h"
#include "layout/picture_image.h"
#include "print/calibration.h"
#include "print/calibration_dialog.h"
#include "print/printer_state.h"
#include "print_fixture.h"
#include "support/print_output.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace quorrel::test {
namespace {

// SheetA's A4 printable area begins 1/4 inch from the left and 1/2 inch from the top.
constexpr double AreaLeft = 6.35, AreaTop = 12.7;
constexpr double Tolerance = 0.1;

class CalibrationWindowTest : public CupsTest {
  protected:
    void Open(const QString& printerName) {
        MakeProgram("PrinterName=" + printerName.toUtf8());
        folder().services().stateFile = stateFile();
        ASSERT_TRUE(window().Form_Load({}));
        ASSERT_EQ(window().printer().MyPrinter.DeviceName, printerName);
    }
    QString stateFile() const { return m_state.filePath(QStringLiteral("Quorrel/state.ini")); }
    Calibration Kept() const {
        return CalibrationOf(StateFile(stateFile()), window().printer().MyPrinter.DeviceName,
                             CalibrationPaperKey(window().printer().MyPrinter));
    }
    FrmMain& window() const { return m_folder->window(); }
    // Opens the calibration dialog and lets the test work in it while it is up.
    void WithDialog(const std::function<void(CalibrationDialog&)>& work) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CalibrationDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            shown = true;
            work(*dialog);
        });
        window().cmdCalibration()->click();
        EXPECT_TRUE(shown);
    }
    QString QueueOutput() {
        auto& contexts = static_cast<PrinterDeviceContexts&>(*window().services().deviceContexts);
        const DeviceContext* dc = contexts.Find(window().printer().MyPrinter.hDC);
        EXPECT_TRUE(dc && WaitForJob(dc->lastJob()).completed);
        return cupsd().OutputFile(SheetA);
    }

    QTemporaryDir m_state;
};

TEST_F(CalibrationWindowTest, EnteredCorrectionMovesTheWindowsPrint) {
    Open(SheetA);
    WithDialog([](CalibrationDialog& d) {
        d.shiftX()->setValue(1.5);
        d.shiftY()->setValue(-0.8);
        d.accept();
    });
    EXPECT_EQ(Kept(), (Calibration{1.5, -0.8, 0, 0}));

    window().imgPicture()->setPicture(QuadrantPicture(400, 300));
    window().txtPicX()->setText(QStringLiteral("5.50"));
    window().txtPicY()->setText(QStringLiteral("7.25"));
    window().txtPicW()->setText(QStringLiteral("80.00"));
    window().txtPicH()->setText(QStringLiteral("60.00"));
    DialogChoice choice;
    choice.device = SheetA;
    choice.pageSize = QPageSize(QPageSize::A4);
    m_dialogs->Choose(choice);
    window().cmdPrintout()->click();

    const Placement p = Measure(RenderPdf(QueueOutput()));
    EXPECT_NEAR(p.mm.left(), AreaLeft + 5.5 + 1.5, Tolerance);
    EXPECT_NEAR(p.mm.top(), AreaTop + 7.25 - 0.8, Tolerance);
    EXPECT_NEAR(p.mm.width(), 80, Tolerance);
    EXPECT_NEAR(p.mm.height(), 60, Tolerance);
    // The preview still shows the rectangle asked for.
    EXPECT_EQ(window().txtPicX()->text(), QStringLiteral("5.50"));
}

TEST_F(CalibrationWindowTest, SheetMarksStandWhereTheSheetSays) {
    Open(SheetA);
    WithDialog([](CalibrationDialog& d) {
        d.printSheetButton()->click();
        d.reject();
    });
    const QImage page = RenderPdf(QueueOutput(), 300);
    ASSERT_FALSE(page.isNull());
    auto pixel = [&page](double xMm, double yMm) {
        return qGray(page.pixel(qRound(xMm * 300 / 25.4), qRound(yMm * 300 / 25.4)));
    };
    // The top-left crosshair's centre, 20 mm in from the printable area's corner, is dark; a
    // point inside its circle but off its lines is white.
    EXPECT_LT(pixel(AreaLeft + 20, AreaTop + 20), 128);
    EXPECT_GT(pixel(AreaLeft + 21.5, AreaTop + 21.5), 200);
    // The left ruler's 10 mm tick at the printable area's edge.
    EXPECT_LT(pixel(AreaLeft + 1, AreaTop + 10), 128);
    // Cancelled: nothing kept.
    EXPECT_TRUE(Kept().IsNone());
}

TEST_F(CalibrationWindowTest, ResetRemovesTheCalibration) {
    Open(SheetA);
    StateFile state(stateFile());
    SetCalibration(state, SheetA, CalibrationPaperKey(window().printer().MyPrinter),
                   {1, 1, 0.5, 0.5});
    WithDialog([](CalibrationDialog& d) {
        EXPECT_DOUBLE_EQ(d.scaleX()->value(), 0.5);
        d.resetButton()->click();
        d.accept();
    });
    EXPECT_TRUE(Kept().IsNone());
}

TEST_F(CalibrationWindowTest, ThePdfPrinterHasNothingToCalibrate) {
    Open(QtSpooler::PdfPrinterName());
    WithDialog([](CalibrationDialog& d) {
        EXPECT_FALSE(d.printSheetButton()->isEnabled());
        EXPECT_FALSE(d.shiftX()->isEnabled());
        // The note names the printer as every printer list does.
        QStringList notes;
        for (const QLabel* label : d.findChildren<QLabel*>())
            notes << label->text();
        EXPECT_TRUE(notes.join(u'\n').contains(QStringLiteral("内蔵の PDF プリンタ「") +
                                               QtSpooler::PdfPrinterName() + u'」'))
            << notes.join(u'\n').toStdString();
        d.shiftX()->setValue(3);
        d.accept();
    });
    EXPECT_TRUE(Kept().IsNone());
}

} // namespace
} // namespace quorrel::test
