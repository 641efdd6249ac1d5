// A picture whose file name holds bytes that the code set cannot decode (an old archive's,
// a USB stick's) is found, decoded and printed by its name as the system gives it.
#include "print_program.h"
#include "support/case_name.h"
#include "support/file_named_in_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>

namespace quorrel::test {
namespace {

class UndecodableFileName : public ::testing::TestWithParam<const char*> {};

TEST_P(UndecodableFileName, OpensAndPrints) {
    const PrintProgram program;
    program.writeSettings("PluginPlace=1\r\nPluginPath=" +
                          QFile::encodeName(program.file(QStringLiteral("plugins"))));
    const QString extension = QString::fromLatin1(GetParam());
    const QString written =
        program.writePicture(QStringLiteral("picture.") + extension, QSize(200, 100));
    // bad\xff\xfe.<extension>: the name is no UTF-8, the locale's code set.
    const QByteArray name = "bad\xff\xfe." + extension.toLatin1();
    const FileNamedInBytes named(written, QFile::encodeName(program.folder()) + '/' + name);
    ASSERT_TRUE(named.renamed());
    const QString pdf = program.file(QStringLiteral("sheet.pdf"));
    const PrintProgram::Result result = program.RunWithBytes(
        {QStringLiteral("--output"), pdf, QStringLiteral("--paper"), QStringLiteral("A4"),
         QStringLiteral("bad\\0377\\0376.") + extension});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_GT(QFileInfo(pdf).size(), 0) << result.err;
}

// The platform's own loader and a bundled plug-in through the plug-in host.
INSTANTIATE_TEST_SUITE_P(Formats, UndecodableFileName, ::testing::Values("jpg", "png"), CaseName());

} // namespace
} // namespace quorrel::test
