// quorrel-print on real output: the built-in PDF printer and a queue of a private scheduler
// whose PPD has margins, rendered at 600 dpi and measured.
#include "print_program.h"
#include "support/case_name.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace quorrel::test {
namespace {

constexpr double Tolerance = 0.1; // millimetres

// A colour within a little of another in each channel.
bool Near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= 40 &&
           std::abs(qGreen(pixel) - colour.green()) <= 40 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 40;
}

struct Case {
    const char* name;
    const char* printer; // "" for the built-in PDF printer
    QStringList options;
    QRectF expected; // millimetres from the printable area's top-left corner
};

void PrintTo(const Case& p, std::ostream* os) {
    *os << p.name;
}

class PlacedOnPaper : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (!*GetParam().printer)
            return;
        ASSERT_TRUE(cupsd.Start()) << cupsd.error();
        ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("SheetA"),
                                   QStringLiteral(QUORREL_FIXTURES_DIR "/printers/queue_a.ppd")))
            << cupsd.error();
    }

    PrintProgram program;
    PrivateCupsd cupsd;
};

// The picture's rectangle where the texts put it, from the printable area's corner (the
// queue's margins included), within 0.1 mm, upright and not mirrored; one page.
TEST_P(PlacedOnPaper, WithinATenthOfAMillimetreAndUpright) {
    const Case& p = GetParam();
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(600, 400));
    const bool queue = *p.printer;
    const QString pdf = queue ? cupsd.OutputFile(QString::fromLatin1(p.printer))
                              : program.file(QStringLiteral("out.pdf"));
    QStringList printer =
        queue ? QStringList{QStringLiteral("--printer"), QString::fromLatin1(p.printer)}
              : QStringList{QStringLiteral("--output"), pdf};

    const PrintProgram::Result dry =
        program.Run(printer + p.options + QStringList{QStringLiteral("--dry-run"), picture},
                    queue ? cupsd.server() : QString());
    ASSERT_EQ(dry.status, 0) << dry.err;
    const PrintProgram::Result r =
        program.Run(printer + p.options + QStringList{picture}, queue ? cupsd.server() : QString());
    ASSERT_EQ(r.status, 0) << r.err;
    if (queue) {
        // The scheduler is this test's own: the program's job is its first.
        cupsd.UseAsServer();
        ASSERT_TRUE(WaitForJob(1).completed);
    }

    QImage page = RenderPdf(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(PdfPages(pdf), 1);
    // SheetA takes its sheet in portrait, a landscape page turned a quarter counter-clockwise
    // onto it as its driver turns one.
    if (queue && p.options.contains(QStringLiteral("--landscape"))) {
        EXPECT_LT(page.width(), page.height());
        page = LandscapeView(page, true);
    }
    // The printable area's corner on the sheet, as the dry run reports it.
    const QString area = ReportValue(dry.out, QStringLiteral("印刷可能範囲"));
    const QRegularExpressionMatch corner =
        QRegularExpression(QStringLiteral("左 ([0-9.]+) mm、上 ([0-9.]+) mm")).match(area);
    ASSERT_TRUE(corner.hasMatch()) << area;
    const double areaLeft = corner.captured(1).toDouble();
    const double areaTop = corner.captured(2).toDouble();
    const Placement placed = Measure(page);
    const QRectF& ink = placed.mm;
    EXPECT_NEAR(ink.left() - areaLeft, p.expected.left(), Tolerance) << area;
    EXPECT_NEAR(ink.top() - areaTop, p.expected.top(), Tolerance) << area;
    EXPECT_NEAR(ink.width(), p.expected.width(), Tolerance);
    EXPECT_NEAR(ink.height(), p.expected.height(), Tolerance);
    EXPECT_TRUE(Near(placed.topLeft, Qt::red)) << QColor(placed.topLeft).name();
    EXPECT_TRUE(Near(placed.topRight, Qt::green)) << QColor(placed.topRight).name();
    EXPECT_TRUE(Near(placed.bottomLeft, Qt::blue)) << QColor(placed.bottomLeft).name();
    EXPECT_TRUE(Near(placed.bottomRight, Qt::yellow)) << QColor(placed.bottomRight).name();
}

// The 600 x 400 picture's natural size is 55.97 x 37.31 mm (ratio 1.5).
INSTANTIATE_TEST_SUITE_P(
    Output, PlacedOnPaper,
    ::testing::Values(
        Case{"PdfOffCentre",
             "",
             Args({"--left", "10", "--top", "20", "--width", "100", "--height", "50"}),
             {10, 20, 100, 50}},
        // A4 landscape, 297 x 210: (297 - 120) / 2 and (210 - 80) / 2.
        Case{"PdfCentredLandscape",
             "",
             Args({"--landscape", "--center", "--width", "120", "--height", "80"}),
             {88.5, 65, 120, 80}},
        Case{"QueueOffCentre",
             "SheetA",
             Args({"--left", "10", "--top", "20", "--width", "100", "--height", "50"}),
             {10, 20, 100, 50}},
        // The layout's paper is the printable area in whole millimetres, 272 x 197 on A4
        // landscape: (272 - 150) / 2 and (197 - 100) / 2.
        Case{"QueueCentredLandscapeKeepRatio",
             "SheetA",
             Args({"--landscape", "--center", "--keep-ratio", "--width", "150"}),
             {61, 48.5, 150, 100}},
        Case{"QueuePaperL",
             "SheetA",
             Args({"--paper", "L", "--left", "5", "--top", "7.5", "--width", "60", "--keep-ratio"}),
             {5, 7.5, 60, 40}}),
    CaseName());

// Copies are the driver's: the job asks for two, its name says so, and one page is sent.
TEST(Copies, TwoCopiesInTheJobsAttributesAndOnePage) {
    PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.Start()) << cupsd.error();
    ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("SheetA"),
                               QStringLiteral(QUORREL_FIXTURES_DIR "/printers/queue_a.ppd")));
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("photo.bmp"), QSize(60, 40));
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--printer"), QStringLiteral("SheetA"),
                     QStringLiteral("--copies"), QStringLiteral("2"), picture},
                    cupsd.server());
    ASSERT_EQ(r.status, 0) << r.err;
    cupsd.UseAsServer();
    const SpooledJob job = WaitForJob(1);
    EXPECT_TRUE(job.completed);
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.name, QStringLiteral("Lunavell - photo.bmp (2枚)"));
    EXPECT_EQ(PdfPages(cupsd.OutputFile(QStringLiteral("SheetA"))), 1);
}

// The PDF printer makes the copies itself: the file has a page for each, each with the picture.
TEST(Copies, ThreeCopiesToThePdfPrinterAreThreePages) {
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("photo.bmp"), QSize(60, 40));
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--output"), pdf, QStringLiteral("--copies"),
                     QStringLiteral("3"), QStringLiteral("--left"), QStringLiteral("10"),
                     QStringLiteral("--top"), QStringLiteral("20"), picture});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(PdfPages(pdf), 3);
    EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Lunavell - photo.bmp (3枚)"));
    const Placement last = Measure(RenderPdf(pdf, 600, 3));
    EXPECT_NEAR(last.mm.left(), 10, Tolerance);
    EXPECT_NEAR(last.mm.top(), 20, Tolerance);
}

} // namespace
} // namespace quorrel::test
