// The PDF printer's output never destroys a file: the picture being printed, a file that is not
// a PDF (without --force) and a folder are refused before anything is written; a failure to
// write names the file and the cause; two runs onto one name each leave a whole PDF.
#include "print_program.h"
#include "support/case_name.h"
#include "support/print_output.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>

namespace quorrel::test {
namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct OutputCase {
    const char* name;
    // How the output is made: "picture" (the picture itself), "link" (a link to the picture),
    // "jpeg" (another picture), "pdf" (an earlier PDF), "folder", "missing" (in a folder that
    // is not there), "full" (/dev/full).
    const char* output;
    bool force;
    int status;
    const char* message; // a part of the error output
    bool replaced;       // the output is a new PDF afterwards
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(PdfOutput, RefusedOrWrittenWhole) {
    const OutputCase& c = GetParam();
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("photo.bmp"), QSize(60, 40));
    const QByteArray pictureBytes = Read(picture);
    const QString kind = QString::fromLatin1(c.output);
    QString output;
    QByteArray before;
    if (kind == QStringLiteral("picture")) {
        output = picture;
    } else if (kind == QStringLiteral("link")) {
        output = program.file(QStringLiteral("out.pdf"));
        ASSERT_TRUE(QFile::link(picture, output));
    } else if (kind == QStringLiteral("jpeg")) {
        output = program.file(QStringLiteral("other.jpg"));
        before = "\xFF\xD8\xFF\xE0 not really a photo";
        ASSERT_TRUE(Write(output, before));
    } else if (kind == QStringLiteral("pdf")) {
        output = program.file(QStringLiteral("old.pdf"));
        before = "%PDF-1.4 an earlier print";
        ASSERT_TRUE(Write(output, before));
    } else if (kind == QStringLiteral("folder")) {
        output = program.folder();
    } else if (kind == QStringLiteral("missing")) {
        output = program.file(QStringLiteral("nowhere/out.pdf"));
    } else {
        output = QStringLiteral("/dev/full");
    }
    QStringList arguments = {QStringLiteral("--output"), output};
    if (c.force)
        arguments.append(QStringLiteral("--force"));

    const PrintProgram::Result r = program.Run(arguments + QStringList{picture});

    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err;
    // The message names the file.
    if (c.status != 0) {
        EXPECT_TRUE(r.err.contains(output)) << r.err;
    }
    EXPECT_EQ(Read(picture), pictureBytes) << "the picture was touched";
    if (c.replaced) {
        EXPECT_EQ(PdfPages(output), 1);
    } else if (!before.isEmpty()) {
        EXPECT_EQ(Read(output), before) << "the file there was touched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PdfOutput,
    ::testing::Values(
        OutputCase{"ThePictureItself", "picture", false, 1, "印刷する画像のファイルそのもの",
                   false},
        OutputCase{"ThePictureItselfForced", "picture", true, 1, "印刷する画像のファイルそのもの",
                   false},
        OutputCase{"ALinkToThePicture", "link", false, 1, "印刷する画像のファイルそのもの", false},
        OutputCase{"AnotherPicture", "jpeg", false, 1, "--force", false},
        OutputCase{"AnotherPictureForced", "jpeg", true, 0, "", true},
        OutputCase{"AnEarlierPdf", "pdf", false, 0, "", true},
        OutputCase{"AFolder", "folder", false, 1, "フォルダです", false},
        OutputCase{"AMissingFolder", "missing", false, 3, "がありません", false},
        OutputCase{"AFullDevice", "full", false, 3,
                   "PDF ファイル「/dev/full」に書き込めません：ディスクに空きがありません。",
                   false}),
    CaseName());

// Two runs onto one name at the same time: both succeed and the file is one whole PDF (of
// either), never the two mixed.
TEST(PdfOutputRuns, TwoAtOnceNeverMix) {
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("large.bmp"), QSize(3000, 2000));
    const QString output = program.file(QStringLiteral("out.pdf"));
    const QStringList arguments = {QStringLiteral("--output"), output, picture};
    PrintProgram::Result first, second;
    std::thread other([&] { second = program.Run(arguments); });
    first = program.Run(arguments);
    other.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(PdfPages(output), 1);
    EXPECT_EQ(PdfImages(output).size(), 1u);
    EXPECT_FALSE(RenderPdf(output, 50).isNull());
}

} // namespace
} // namespace quorrel::test
