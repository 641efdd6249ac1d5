// A scheduler that hangs (its process stopped where it stands: its socket still takes
// connections, nothing answers on them) holds no run of quorrel-print: every question to it
// gives up within the time limit, with a message, and the built-in PDF printer needs none.
#include "print_program.h"
#include "support/case_name.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

const QString Unanswered = QStringLiteral("秒のうちに応答しません。");

struct HungCase {
    const char* name;
    QStringList arguments; // before the picture; "OUT" stands for the output file
    bool picture;
    int status;
    bool unansweredMessage; // the message that the scheduler does not answer
    const char* inOut;      // a text the standard output holds
    const char* inError;    // a text the error output holds
};

void PrintTo(const HungCase& c, std::ostream* os) {
    *os << c.name;
}

class HungScheduler : public ::testing::TestWithParam<HungCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cupsd.Start()) << cupsd.error();
        ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("SheetA"),
                                   QStringLiteral(QUORREL_FIXTURES_DIR "/printers/queue_a.ppd")))
            << cupsd.error();
        ASSERT_TRUE(cupsd.SetDefault(QStringLiteral("SheetA"))) << cupsd.error();
        cupsd.Pause();
    }

    PrintProgram program;
    PrivateCupsd cupsd; // let go on and stopped when the test ends
};

TEST_P(HungScheduler, GivesUpOnItAndSaysSo) {
    const HungCase& c = GetParam();
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments.append(argument == QStringLiteral("OUT") ? pdf : argument);
    if (c.picture)
        arguments.append(program.writePicture(QStringLiteral("photo.bmp"), QSize(60, 40)));

    const PrintProgram::Result r = program.Run(arguments, cupsd.server());

    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.contains(Unanswered), c.unansweredMessage) << r.err;
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.inOut))) << r.out;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inError))) << r.err;
    if (arguments.contains(pdf) && !arguments.contains(QStringLiteral("--dry-run"))) {
        EXPECT_EQ(PdfPages(pdf), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HungScheduler,
    ::testing::Values(
        // The listing has the PDF printer alone, and says why.
        HungCase{"ListPrinters", Args({"--list-printers"}), false, 0, true, "PDF ファイルに出力",
                 ""},
        // The PDF printer asks the scheduler nothing, so says nothing of it.
        HungCase{"PdfPrinter", Args({"--output", "OUT"}), true, 0, false, "", ""},
        HungCase{"PdfPrinterDryRun", Args({"--output", "OUT", "--dry-run"}), true, 0, false,
                 "プリンタ: PDF ファイルに出力", ""},
        // Without --printer the window's choice falls back to the PDF printer.
        HungCase{"DefaultPrinterDryRun", Args({"--dry-run"}), true, 0, true,
                 "プリンタ: PDF ファイルに出力", ""},
        // A queue that may well be there cannot be printed on: not "not found".
        HungCase{"NamedQueue", Args({"--printer", "SheetA"}), true, 3, true, "", "SheetA"}),
    CaseName());

// With a scheduler that answers, a queue it does not have is a bad argument (exit 1) and the
// message lists the printers there are; with no scheduler at all the queue cannot be looked
// up, which is a failure to print (exit 3) that says so, not "not found".
TEST(NamedQueue, MissingFromAnAnsweringSchedulerOrUnreachable) {
    PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.Start()) << cupsd.error();
    ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("SheetA"),
                               QStringLiteral(QUORREL_FIXTURES_DIR "/printers/queue_a.ppd")))
        << cupsd.error();
    const PrintProgram program;
    const QStringList arguments = {QStringLiteral("--printer"), QStringLiteral("Nowhere"),
                                   program.writePicture(QStringLiteral("photo.bmp"), QSize(6, 4))};

    const PrintProgram::Result missing = program.Run(arguments, cupsd.server());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(
        QStringLiteral("--printer: プリンタ「Nowhere」が見つかりません。使えるプリンタ: SheetA, "
                       "PDF ファイルに出力")))
        << missing.err;

    const PrintProgram::Result unreachable = program.Run(arguments, PrivateCupsd::NoServer());
    EXPECT_EQ(unreachable.status, 3);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("に接続できません。"))) << unreachable.err;
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("プリンタ「Nowhere」に印刷できません。")))
        << unreachable.err;
}

} // namespace
} // namespace quorrel::test
