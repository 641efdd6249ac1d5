// A driver's paper is used exactly as the driver gives it, to the hundredth of a millimetre,
// not as a standard size nearby: in the layout's report and in the page sent, measured on the
// final output of a queue that fits each page onto the driver's paper through the system's
// PDF filter (so a page of another size would be moved on the sheet).
#include "print_program.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

constexpr double Tolerance = 0.1;        // millimetres
constexpr double Margin = 9 * 25.4 / 72; // the driver's 1/8 inch all round

struct PaperCase {
    const char* paper;
    const char* sheet; // the dry run's report of the sheet
    double widthMm, heightMm;
};

void PrintTo(const PaperCase& c, std::ostream* os) {
    *os << c.paper;
}

class ExactPaper : public ::testing::TestWithParam<PaperCase> {
  protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf")))
            GTEST_SKIP() << "the printer filters are not installed (scripts/install-deps)";
        ASSERT_TRUE(cupsd.Start()) << cupsd.error();
        ASSERT_TRUE(
            cupsd.AddQueue(QStringLiteral("Exact"),
                           QStringLiteral(QUORREL_FIXTURES_DIR "/printers/exact_sizes.ppd")))
            << cupsd.error();
    }

    PrintProgram program;
    PrivateCupsd cupsd;
};

TEST_P(ExactPaper, AsTheDriverGivesIt) {
    const PaperCase& c = GetParam();
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(600, 400));
    const QStringList arguments =
        QStringList{QStringLiteral("--printer"), QStringLiteral("Exact"), QStringLiteral("--paper"),
                    QString::fromLatin1(c.paper)} +
        Args({"--left", "10", "--top", "20", "--width", "60", "--height", "40"});
    const PrintProgram::Result dry =
        program.Run(arguments + QStringList{QStringLiteral("--dry-run"), picture}, cupsd.server());
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("用紙")), QString::fromUtf8(c.sheet));

    const PrintProgram::Result r = program.Run(arguments + QStringList{picture}, cupsd.server());
    ASSERT_EQ(r.status, 0) << r.err;
    cupsd.UseAsServer();
    ASSERT_TRUE(WaitForJob(1).completed);
    const QString output = cupsd.OutputFile(QStringLiteral("Exact"));
    const QSizeF points = PdfPageSize(output);
    EXPECT_NEAR(points.width() * 25.4 / 72, c.widthMm, 0.01);
    EXPECT_NEAR(points.height() * 25.4 / 72, c.heightMm, 0.01);
    const Placement placed = Measure(RenderPdf(output));
    EXPECT_NEAR(placed.mm.left(), Margin + 10, Tolerance);
    EXPECT_NEAR(placed.mm.top(), Margin + 20, Tolerance);
    EXPECT_NEAR(placed.mm.width(), 60, Tolerance);
    EXPECT_NEAR(placed.mm.height(), 40, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Papers, ExactPaper,
                         ::testing::Values(PaperCase{"B5", "B5 縦 182.70 x 256.50 mm", 182.7,
                                                     256.5},
                                           PaperCase{"A6", "A6 縦 104.78 x 148.17 mm",
                                                     297 * 25.4 / 72, 420 * 25.4 / 72}),
                         [](const auto& param) { return std::string(param.param.paper); });

} // namespace
} // namespace quorrel::test
