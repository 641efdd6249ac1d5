// A printer's calibration on real output: quorrel-print moves the picture on a private queue's
// rendered job by exactly the correction the window keeps for that queue and paper, reports
// both rectangles in a dry run, prints as asked with --no-calibration, and never corrects the
// built-in PDF printer.
#include "app/state_file.h"
#include "print/calibration.h"
#include "print_program.h"
#include "printing/qt_spooler.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// Well below the smaller shift tested, 0.8 mm, so an uncorrected print cannot pass for a corrected
// one.
constexpr double Tolerance = 0.1; // millimetres

class CalibratedPrint : public ::testing::Test {
  protected:
    // The paper key of the printer's paper, from what a dry run reports of it.
    QString PaperKey(const QStringList& printer, const QString& server) {
        const PrintProgram::Result dry =
            program.Run(printer + QStringList{QStringLiteral("--dry-run"), picture}, server);
        EXPECT_EQ(dry.status, 0) << dry.err;
        // Matches whole millimetres only: "210 x 297 mm" gives the key "9-210x297", while a size
        // with decimals finds no match and fails the check below.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("(\\d+) x (\\d+) mm"))
                .match(ReportValue(dry.out, QStringLiteral("レイアウトの紙")));
        EXPECT_TRUE(size.hasMatch()) << dry.out;
        // The leading number is fixed, so the arguments passed in must ask for A4, as rectangle
        // does.
        return QStringLiteral("9-%1x%2").arg(size.captured(1), size.captured(2)); // A4
    }
    void Calibrate(const QString& printer, const QString& paperKey) {
        StateFile state(program.file(QStringLiteral("state/Quorrel/state.ini")));
        // The first two numbers are the shift in millimetres, 1.5 to the right and 0.8 up; the
        // tests expect the size to stay as it was.
        SetCalibration(state, printer, paperKey, {1.5, -0.8, 0, 0});
    }
    QRectF PrintedAt(const QStringList& arguments, const QString& pdf, const QString& server,
                     int job) {
        const PrintProgram::Result r = program.Run(arguments + QStringList{picture}, server);
        EXPECT_EQ(r.status, 0) << r.err;
        // A queue finishes its job after the program has ended, so the output may be measured only
        // once the job is complete. WaitForJob takes no server, hence the switch to the private
        // one first. Callers pass 0 when the program writes the PDF itself.
        if (job > 0) {
            cupsd.UseAsServer();
            EXPECT_TRUE(WaitForJob(job).completed);
        }
        return Measure(RenderPdf(pdf)).mm;
    }

    // Must stay ahead of picture, whose initialiser calls it: members are built in the order of
    // declaration.
    PrintProgram program;
    PrivateCupsd cupsd;
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(600, 400));
    const QStringList rectangle =
        Args({"--paper", "A4", "--left", "10", "--top", "20", "--width", "100", "--height", "50"});
};

TEST_F(CalibratedPrint, MovesTheQueuesPrintByTheCorrection) {
    ASSERT_TRUE(cupsd.Start()) << cupsd.error();
    ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("SheetA"),
                               QStringLiteral(QUORREL_FIXTURES_DIR "/printers/queue_a.ppd")))
        << cupsd.error();
    const QStringList printer = Args({"--printer", "SheetA"});
    const QString pdf = cupsd.OutputFile(QStringLiteral("SheetA"));
    // The rectangle goes along because it carries the paper, so the key is that of the prints
    // below.
    Calibrate(QStringLiteral("SheetA"), PaperKey(printer + rectangle, cupsd.server()));

    const PrintProgram::Result dry = program.Run(
        printer + rectangle + QStringList{QStringLiteral("--dry-run"), picture}, cupsd.server());
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("X")), QStringLiteral("10.00"));
    // The corrected rectangle: 10 + 1.5 = 11.50 and 20 - 0.8 = 19.20, with the size unchanged. The
    // X line above still reports the 10.00 asked for.
    EXPECT_TRUE(dry.out.contains(QStringLiteral("X 11.50、Y 19.20、W 100.00、H 50.00"))) << dry.out;

    // Dry runs send no job, so this is job 1 on the fresh scheduler and the next print is job 2.
    // Both are read from the same path, so each is measured before another is sent.
    const QRectF asked =
        PrintedAt(printer + rectangle + Args({"--no-calibration"}), pdf, cupsd.server(), 1);
    const QRectF corrected = PrintedAt(printer + rectangle, pdf, cupsd.server(), 2);
    // Only differences are compared, so an offset that the queue adds to both prints cancels out.
    EXPECT_NEAR(corrected.left() - asked.left(), 1.5, Tolerance);
    EXPECT_NEAR(corrected.top() - asked.top(), -0.8, Tolerance);
    EXPECT_NEAR(corrected.width(), asked.width(), Tolerance);
    EXPECT_NEAR(corrected.height(), asked.height(), Tolerance);
}

TEST_F(CalibratedPrint, NeverCorrectsThePdfPrinter) {
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const QStringList printer = QStringList{QStringLiteral("--output"), pdf};
    const QRectF before = PrintedAt(printer + rectangle, pdf, QString(), 0);
    // Files a real correction under the PDF printer's name, so that an unmoved print means it was
    // ignored, not that there was none.
    Calibrate(QtSpooler::PdfPrinterName(), PaperKey(printer + rectangle, QString()));
    const PrintProgram::Result dry =
        program.Run(printer + rectangle + QStringList{QStringLiteral("--dry-run"), picture});
    EXPECT_FALSE(dry.out.contains(QStringLiteral("較正後"))) << dry.out;
    const QRectF after = PrintedAt(printer + rectangle, pdf, QString(), 0);
    // Tighter than Tolerance, since two runs with the same arguments should put the picture in the
    // same place.
    EXPECT_NEAR(after.left(), before.left(), 0.01);
    EXPECT_NEAR(after.top(), before.top(), 0.01);
}

} // namespace
} // namespace quorrel::test
