// The printer quorrel-print chooses, as the window does at start-up, and the paper,
// orientation and printable area it reports, against a private print scheduler.
#include "print_program.h"
#include "support/case_name.h"
#include "support/private_cupsd.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace quorrel::test {
namespace {

QString Fixture(const char* name) {
    return QStringLiteral(QUORREL_FIXTURES_DIR "/printers/") + QString::fromLatin1(name);
}

// The scheduler with SheetA (A4, the default queue) and SheetB (US Letter).
class PrinterChoice : public ::testing::Test {
  public:
    // One scheduler serves a whole suite, as starting it for each test would be slow.
    // StartUpChoice and SheetReport inherit this function and the static pointer, but they are
    // suites of their own, so each starts a fresh scheduler after the one before has been torn
    // down.
    static void SetUpTestSuite() {
        s_cupsd = std::make_unique<PrivateCupsd>();
        ASSERT_TRUE(s_cupsd->Start()) << s_cupsd->error().toStdString();
        ASSERT_TRUE(s_cupsd->AddQueue(QStringLiteral("SheetA"), Fixture("queue_a.ppd")));
        ASSERT_TRUE(s_cupsd->AddQueue(QStringLiteral("SheetB"), Fixture("queue_b.ppd")));
        // The queue has to exist before it can be made the default, so this comes after AddQueue.
        // The tests that expect SheetA without naming it depend on this line.
        ASSERT_TRUE(s_cupsd->SetDefault(QStringLiteral("SheetA")));
    }
    // Ends the scheduler with the suite instead of leaving it to static destruction at program
    // exit.
    static void TearDownTestSuite() { s_cupsd.reset(); }

  protected:
    // The pointer is tested first, so a suite without a scheduler fails here instead of
    // dereferencing null in server().
    void SetUp() override { ASSERT_TRUE(s_cupsd && s_cupsd->running()); }
    static QString server() { return s_cupsd->server(); }
    // The test's options go in front, the switch and the picture behind them. An option that takes
    // a value must therefore come with it, or "--dry-run" would stand in its place.
    PrintProgram::Result DryRun(QStringList arguments) const {
        arguments << QStringLiteral("--dry-run") << picture();
        return program.Run(arguments, server());
    }

    // Writes the picture anew on each call, under the same name in this test's folder.
    QString picture() const {
        return program.writePicture(QStringLiteral("picture.bmp"), QSize(60, 40));
    }

    // GoogleTest builds a new fixture object for each test, so settings and output files do not
    // carry over from one test to the next, unlike the scheduler below.
    PrintProgram program;
    static std::unique_ptr<PrivateCupsd> s_cupsd;
};

std::unique_ptr<PrivateCupsd> PrinterChoice::s_cupsd;

TEST_F(PrinterChoice, ListShowsEveryPrinterTheDefaultMarkAndTheDefaultPaper) {
    const PrintProgram::Result r = program.Run({QStringLiteral("--list-printers")}, server());
    EXPECT_EQ(r.status, 0) << r.err;
    // Trimming removes the final line end, which would otherwise count as a fourth, empty entry.
    // It also strips leading spaces from the first line, so the unmarked printers match below only
    // when the marked one is listed first.
    const QStringList lines = r.out.trimmed().split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("* SheetA\tA4"))) << r.out;
    EXPECT_TRUE(lines.contains(QStringLiteral("  SheetB\tLetter"))) << r.out;
    EXPECT_TRUE(lines.contains(QStringLiteral("  PDF ファイルに出力\tA4"))) << r.out;
    // The checks above would pass with further printers in the list; the count rules them out.
    EXPECT_EQ(lines.size(), 3);
}

struct Choice {
    const char* name;
    QByteArray settings; // lines of the window's settings file; empty: no file
    bool scheduler;      // whether a scheduler answers
    const char* printer;
};

// GoogleTest finds this through the argument's namespace and shows the case name instead of the
// raw bytes of the struct.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.name;
}

class StartUpChoice : public PrinterChoice, public ::testing::WithParamInterface<Choice> {};

// The saved printer, else the default queue, else the built-in PDF printer; the settings
// file is read and never written.
TEST_P(StartUpChoice, IsTheWindowsChoiceAndLeavesTheSettingsFileAlone) {
    const Choice& c = GetParam();
    if (!c.settings.isEmpty())
        program.writeSettings(c.settings);
    QFile file(program.settingsFile());
    // Opening read-only does not create a missing file, so the check for its absence after the run
    // still means something.
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A QFile that is still open cannot be opened again, as happens below.
    file.close();
    // An empty address makes Run use one where no scheduler answers. In the row NoScheduler the
    // saved SheetB then cannot be found, and neither can a default queue, which leaves the PDF
    // printer.
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--dry-run"), picture()}, c.scheduler ? server() : QString());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("プリンタ")), QString::fromUtf8(c.printer));
    if (c.settings.isEmpty()) {
        EXPECT_FALSE(QFile::exists(program.settingsFile()));
    } else {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

// SavedPrinter uses SheetB because SheetA would also win as the default queue and prove nothing.
// SavedPrinterGone names a queue that was not added and so falls back to SheetA, not to the PDF
// printer.
INSTANTIATE_TEST_SUITE_P(
    PrinterChoice, StartUpChoice,
    ::testing::Values(Choice{"NoSettingsFile", {}, true, "SheetA"},
                      Choice{"SavedPrinter", "PrinterName=SheetB", true, "SheetB"},
                      Choice{"SavedPrinterGone", "PrinterName=SheetGone", true, "SheetA"},
                      Choice{"SavedPdfPrinter", "PrinterName=PDF ファイルに出力", true,
                             "PDF ファイルに出力"},
                      // Saved by an earlier version, under the printer's former name.
                      Choice{"SavedPdfPrinterByItsFormerName", "PrinterName=Quorrel PDF", true,
                             "PDF ファイルに出力"},
                      Choice{"NoScheduler", "PrinterName=SheetB", false, "PDF ファイルに出力"}),
    CaseName());

TEST_F(PrinterChoice, PrinterOptionWinsOverTheSavedPrinter) {
    // Saved printer and default queue are both SheetA here, so SheetB can come only from the
    // option.
    program.writeSettings("PrinterName=SheetA");
    const PrintProgram::Result r = DryRun({QStringLiteral("--printer"), QStringLiteral("SheetB")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("プリンタ")), QStringLiteral("SheetB"));
    // Letter is 8.5 x 11 inches, and at 25.4 mm to the inch that is 215.90 x 279.40 mm.
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("用紙")),
              QStringLiteral("Letter 縦 215.90 x 279.40 mm"));
}

TEST_F(PrinterChoice, OutputAloneChoosesThePdfPrinter) {
    const PrintProgram::Result r =
        DryRun({QStringLiteral("--output"), program.file(QStringLiteral("out.pdf"))});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("プリンタ")), QStringLiteral("PDF ファイルに出力"));
    // The path only steers the choice of printer; a dry run leaves no file there.
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("out.pdf"))));
}

// Scripts written for earlier versions name the PDF printer by its former name.
TEST_F(PrinterChoice, TheFormerNameOfThePdfPrinterStillChoosesIt) {
    const PrintProgram::Result r =
        DryRun({QStringLiteral("--printer"), QStringLiteral("Quorrel PDF"),
                QStringLiteral("--output"), program.file(QStringLiteral("out.pdf"))});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("プリンタ")), QStringLiteral("PDF ファイルに出力"));
}

TEST_F(PrinterChoice, OutputWithAQueueIsRefused) {
    const QString output = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = DryRun({QStringLiteral("--printer"), QStringLiteral("SheetA"),
                                           QStringLiteral("--output"), output});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("--output は内蔵の PDF プリンタ「PDF ファイルに出力」でだけ使えます")))
        << r.err;
    // The refusal comes before any line of the report is written.
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(PrinterChoice, UnknownPaperNamesThePapersThePrinterOffers) {
    // SheetA does offer L, as the row PaperL below shows, so this also proves that the paper is
    // looked up on the chosen printer.
    const PrintProgram::Result r = DryRun({QStringLiteral("--printer"), QStringLiteral("SheetB"),
                                           QStringLiteral("--paper"), QStringLiteral("L")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "--paper: 用紙「L」はプリンタ「SheetB」にありません。使える用紙: A4, A5, Legal, Letter, "
        "Postcard")))
        << r.err;
}

struct Sheet {
    const char* name;
    QStringList arguments;
    const char* paper;
    const char* printableArea;
    const char* layoutPaper;
};

void PrintTo(const Sheet& s, std::ostream* os) {
    *os << s.name;
}

class SheetReport : public PrinterChoice, public ::testing::WithParamInterface<Sheet> {};

// The queue's margins (SheetA: 1/4 inch at the sides, 1/2 inch at top and bottom on its
// sheets, 1/8 inch all round on L) turn with the sheet.
TEST_P(SheetReport, PaperAndPrintableAreaAsTheQueueHasThem) {
    // The scheduler's default queue applies to each row that names no printer.
    const PrintProgram::Result r = DryRun(GetParam().arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("用紙")), QString::fromUtf8(GetParam().paper));
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("印刷可能範囲")),
              QString::fromUtf8(GetParam().printableArea));
    // The layout's paper is the printable area in whole millimetres, not the sheet: 197.20 x
    // 271.64 becomes 197 x 272.
    EXPECT_EQ(ReportValue(r.out, QStringLiteral("レイアウトの紙")),
              QString::fromUtf8(GetParam().layoutPaper));
}

INSTANTIATE_TEST_SUITE_P(
    PrinterChoice, SheetReport,
    // SheetA's driver gives its A4 sheet as 595 x 842 points: 209.90 x 297.04 mm.
    ::testing::Values(Sheet{"A4Portrait",
                            {},
                            "A4 縦 209.90 x 297.04 mm",
                            "197.20 x 271.64 mm（用紙の左上から 左 6.35 mm、上 12.70 mm）",
                            "197 x 272 mm"},
                      Sheet{"A4Landscape",
                            {QStringLiteral("--landscape")},
                            "A4 横 297.04 x 209.90 mm",
                            "271.64 x 197.20 mm（用紙の左上から 左 12.70 mm、上 6.35 mm）",
                            "272 x 197 mm"},
                      Sheet{"PaperL",
                            {QStringLiteral("--paper"), QStringLiteral("l")},
                            "L 縦 88.90 x 127.00 mm",
                            "82.54 x 120.64 mm（用紙の左上から 左 3.18 mm、上 3.18 mm）",
                            "83 x 121 mm"},
                      Sheet{"PdfPrinterL",
                            {QStringLiteral("--printer"), QStringLiteral("PDF ファイルに出力"),
                             QStringLiteral("--paper"), QStringLiteral("L"),
                             QStringLiteral("--landscape")},
                            "L 横 127.00 x 89.00 mm",
                            "127.00 x 89.00 mm（用紙の左上から 左 0.00 mm、上 0.00 mm）",
                            "127 x 89 mm"}),
    CaseName());

} // namespace
} // namespace quorrel::test
