// quorrel-print's command line, run as a process: help, version and the arguments it refuses.
#include "print_program.h"
#include "support/case_name.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

// The whole of standard output is compared, the closing newline included, so this expected text
// has to change together with the program's version.
TEST(CommandLine, VersionIsTheProgramsVersion) {
    const PrintProgram program;
    const PrintProgram::Result r = program.Run({QStringLiteral("--version")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("quorrel-print 2.52\n"));
}

TEST(CommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
    const PrintProgram program;
    const PrintProgram::Result r = program.Run({QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    // Each entry joins an option to the placeholder of its value, so "--width MM" pins the name
    // and the unit at once. The check goes on after a failure, so one run reports every entry that
    // the help lacks.
    for (const char* option :
         {"--printer NAME", "--list-printers", "--paper NAME", "--landscape", "--copies N",
          "--left MM", "--top MM", "--width MM", "--height MM", "--center", "--keep-ratio",
          "--fill", "--output FILE", "--dry-run", "--help", "--version"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(option))) << option;
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 引数の誤り")));
}

// Every switch of a print at once, with no locale set: taken without a word on standard error
// (the check that no option is given twice asks only options with values for them, and the
// program chooses UTF-8 for the C locale before Qt would, with its warning).
TEST(CommandLine, SwitchesAreTakenSilently) {
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(40, 30));
    // The switches are chosen so that they agree with each other: --keep-ratio and --fill each
    // refuse --width together with --height, and --center refuses --left and --top. Adding one of
    // those here would turn the run into a refusal with status 1.
    const PrintProgram::Result r = program.Run(
        {QStringLiteral("--output"), program.file(QStringLiteral("out.pdf")),
         QStringLiteral("--landscape"), QStringLiteral("--force"), QStringLiteral("--no-wait"),
         QStringLiteral("--no-calibration"), QStringLiteral("--center"),
         QStringLiteral("--keep-ratio"), QStringLiteral("--fill"), QStringLiteral("--width"),
         QStringLiteral("50"), QStringLiteral("--dry-run"), picture});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.isEmpty()) << r.err;
    // A dry run reports its layout on standard output, so silence is expected on standard error
    // alone.
    EXPECT_FALSE(r.out.isEmpty());
}

struct Refusal {
    const char* name;
    // What follows "--output" and its file, which the test puts in front itself; an empty list
    // therefore still runs with those two.
    QStringList arguments;
    const char* message; // a part of the message on standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. A failure then shows the case's name instead of a dump of the structure.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RefusedArguments : public ::testing::TestWithParam<Refusal> {};

// Each bad argument: exit status 1, a message that names the option and what it accepts,
// nothing on standard output and no output file.
TEST_P(RefusedArguments, ExitWithStatusOneAndPrintNothing) {
    const PrintProgram program;
    const QString output = program.file(QStringLiteral("out.pdf"));
    QStringList arguments = GetParam().arguments;
    // Prepending goes backwards, the path first and then its option, which gives "--output",
    // out.pdf, "--colour", picture.png for UnknownOption. The pair must go in front: MissingValue
    // relies on "--width" being the very last argument, and anything appended would be taken as
    // its value.
    arguments.prepend(output);
    arguments.prepend(QStringLiteral("--output"));
    const PrintProgram::Result r = program.Run(arguments);
    EXPECT_EQ(r.status, 1);
    // The expected texts are UTF-8 literals with Japanese in them, so reading them as Latin-1
    // would never match.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err;
    EXPECT_TRUE(r.out.isEmpty()) << r.out;
    EXPECT_FALSE(QFile::exists(output));
}

// Only a name: the tests that use it write no such file, so the refusals they expect cannot depend
// on reading the picture.
const QString Picture = QStringLiteral("picture.png");

// The built-in PDF printer writes only where it is told to.
TEST(CommandLine, PdfPrinterWithoutOutputFileIsRefused) {
    const PrintProgram program;
    // This case stands apart from the table below because RefusedArguments adds "--output" to
    // every row, which is just what has to be absent here.
    const PrintProgram::Result r =
        program.Run({QStringLiteral("--printer"), QStringLiteral("PDF ファイルに出力"), Picture});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--output で出力ファイルを指定してください。")))
        << r.err;
}

// Values stand at or just past the limits: copies 0 and 10000 around 1 to 9999, and width 0, which
// is refused although a margin of 0 is allowed. "--left" "-5" also shows that a value with a
// leading minus is not taken for an option, and "--top=-0.5" covers the joined spelling.
// UnknownPaper names the PDF printer because "--output" without "--printer" selects it, and its
// text lists that printer's papers in order, so a change to them changes this row.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedArguments,
    ::testing::Values(
        Refusal{"NoPicture", {}, "印刷する画像ファイルを指定してください。"},
        Refusal{"TwoPictures", {Picture, QStringLiteral("other.png")}, "1つだけ"},
        Refusal{"UnknownOption",
                {QStringLiteral("--colour"), Picture},
                "不明なオプションです: --colour"},
        Refusal{"MissingValue", {Picture, QStringLiteral("--width")}, "--width には値が必要です。"},
        Refusal{"NotANumber",
                {QStringLiteral("--width"), QStringLiteral("abc"), Picture},
                "--width の値「abc」は数値ではありません。"},
        Refusal{"CommaDecimal",
                {QStringLiteral("--left"), QStringLiteral("1,5"), Picture},
                "--left の値「1,5」は数値ではありません。"},
        Refusal{"NegativeMargin",
                {QStringLiteral("--left"), QStringLiteral("-5"), Picture},
                "--left には 0 以上の値を指定してください（-5 mm）。"},
        Refusal{"NegativeTop",
                {QStringLiteral("--top=-0.5"), Picture},
                "--top には 0 以上の値を指定してください（-0.5 mm）。"},
        Refusal{"ZeroWidth",
                {QStringLiteral("--width"), QStringLiteral("0"), Picture},
                "--width には 0 より大きい値を指定してください（0 mm）。"},
        Refusal{"NegativeHeight",
                {QStringLiteral("--height"), QStringLiteral("-3"), Picture},
                "--height には 0 より大きい値を指定してください（-3 mm）。"},
        Refusal{"InfiniteWidth",
                {QStringLiteral("--width"), QStringLiteral("inf"), Picture},
                "--width の値「inf」は数値ではありません。"},
        Refusal{"NoCopies",
                {QStringLiteral("--copies"), QStringLiteral("0"), Picture},
                "--copies には 1 から 9999 までの整数を指定してください（0）。"},
        Refusal{"TooManyCopies",
                {QStringLiteral("--copies"), QStringLiteral("10000"), Picture},
                "--copies には 1 から 9999 までの整数を指定してください（10000）。"},
        Refusal{"FractionalCopies",
                {QStringLiteral("--copies"), QStringLiteral("1.5"), Picture},
                "--copies には 1 から 9999 までの整数を指定してください（1.5）。"},
        Refusal{"TwiceTheSameOption",
                {QStringLiteral("--width=10"), QStringLiteral("--width=20"), Picture},
                "--width は一度だけ指定してください。"},
        Refusal{
            "CentreWithMargin",
            {QStringLiteral("--center"), QStringLiteral("--left"), QStringLiteral("5"), Picture},
            "--center のときは --left と --top を指定できません"},
        Refusal{"KeepRatioWithBothSizes",
                {QStringLiteral("--keep-ratio"), QStringLiteral("--width=10"),
                 QStringLiteral("--height=10"), Picture},
                "--keep-ratio のときは --width と --height のどちらか一方だけ"},
        Refusal{"FillWithBothSizes",
                {QStringLiteral("--fill"), QStringLiteral("--width=10"),
                 QStringLiteral("--height=10"), Picture},
                "--fill のときは --width と --height のどちらか一方だけ"},
        Refusal{
            "UnknownPaper",
            {QStringLiteral("--paper"), QStringLiteral("A0"), Picture},
            "--paper: 用紙「A0」はプリンタ「PDF ファイルに出力」にありません。使える用紙: A3, A4, "
            "A5, B4, B5, Letter, Legal, Tabloid, Postcard, L"}),
    CaseName());

} // namespace
} // namespace quorrel::test
