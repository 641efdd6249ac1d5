#include "app/command_line.h"
#include "app/frm_main.h"
#include "layout/picture_image.h"
#include "support/case_name.h"
#include "support/file_named_in_bytes.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>
#include <vector>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

struct CommandLineCase {
    const char* name;
    const char* folder; // the picture's folder below the program's
    // The arguments; PATH stands for the picture's path, "QUOTED" for it in double quotes.
    std::vector<const char*> arguments;
    bool debug;
};

class CommandLinePicture : public ::testing::TestWithParam<CommandLineCase> {};

// A picture named on the command line is open when the start-up ends, with or without the
// debug switch, and the preview shows it.
TEST_P(CommandLinePicture, IsOpenedAtTheEndOfTheStartUp) {
    const CommandLineCase& c = GetParam();
    test::ProgramFolder folder;
    // Plug-ins from the program's own empty folder: the platform decodes this picture.
    folder.writeSettings("PluginPlace=1\r\nPluginPath=" + QFile::encodeName(folder.path()));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    const QString pictureFolder = folder.file(QString::fromUtf8(c.folder));
    ASSERT_TRUE(QDir().mkpath(pictureFolder));
    const QString path = pictureFolder + QStringLiteral("/photo 1.jpg");
    ASSERT_TRUE(image.save(path, "JPEG"));
    QStringList arguments;
    for (const char* argument : c.arguments)
        arguments << (argument == std::string_view("PATH")     ? path
                      : argument == std::string_view("QUOTED") ? u'"' + path + u'"'
                                                               : QString::fromUtf8(argument));

    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load(arguments));
    for (const auto& shown : folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - photo 1.jpg"));
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_EQ(w.imgPicture()->picture()->PixelSize(), QSize(300, 200));
    EXPECT_FALSE(w.imgPicture()->isHidden());
    EXPECT_EQ(w.lblDebugMode()->isVisibleTo(&w), c.debug);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLinePicture,
    ::testing::Values(CommandLineCase{"Path", ".", {"PATH"}, false},
                      CommandLineCase{"QuotedPath", ".", {"QUOTED"}, false},
                      CommandLineCase{"DebugSwitchFirst", ".", {"/D", "PATH"}, true},
                      CommandLineCase{"DebugSwitchAfterAQuotedPath", ".", {"QUOTED", "/d"}, true},
                      // Folders whose names begin with d: "/D" and "/d" are part of the path.
                      CommandLineCase{"InDownloads", "Downloads/data", {"PATH"}, false},
                      CommandLineCase{
                          "InDownloadsWithTheSwitch", "Downloads", {"PATH", "/d"}, true}),
    CaseName());

} // namespace

namespace {

// A picture whose name holds bytes that are no UTF-8, the locale's code set: the arguments as
// the system hands them over open it, and the caption shows the undecodable bytes as
// replacement characters.
TEST(CommandLinePictureName, InBytesTheCodeSetCannotDecodeOpens) {
    test::ProgramFolder folder;
    folder.writeSettings("PluginPlace=1\r\nPluginPath=" + QFile::encodeName(folder.path()));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString written = folder.file(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(image.save(written, "JPEG"));
    const test::FileNamedInBytes named(written,
                                       QFile::encodeName(folder.path()) + "/bad\xff\xfe.jpg");
    ASSERT_TRUE(named.renamed());
    QByteArray name = named.path();

    QByteArray program = "Quorrel";
    char* argv[] = {program.data(), name.data(), nullptr};
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load(ProgramArguments(2, argv)));
    for (const auto& shown : folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_EQ(w.imgPicture()->picture()->PixelSize(), QSize(300, 200));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - bad\uFFFD\uFFFD.jpg"));
}

} // namespace
