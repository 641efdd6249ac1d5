#include "app/frm_main.h"
#include "layout/picture_image.h"
#include "support/program_folder.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

struct CommandLineCase {
    const char* name;
    const char* before; // the argument text is before + the picture's path + after
    const char* after;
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
    const QString path = folder.file(QStringLiteral("photo 1.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG"));

    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load(QString::fromUtf8(c.before) + path + QString::fromUtf8(c.after)));
    for (const auto& shown : folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - photo 1.jpg"));
    ASSERT_TRUE(w.imgPicture->hasPicture());
    EXPECT_EQ(w.imgPicture->picture()->PixelSize(), QSize(300, 200));
    EXPECT_FALSE(w.imgPicture->isHidden());
    EXPECT_EQ(w.lblDebugMode->isVisibleTo(&w), c.debug);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLinePicture,
                         ::testing::Values(CommandLineCase{"Path", "", "", false},
                                           CommandLineCase{"QuotedPath", "\"", "\"", false},
                                           CommandLineCase{"DebugSwitchFirst", "/D ", "", true},
                                           CommandLineCase{"DebugSwitchAfterAQuotedPath", "\"",
                                                           "\" /d", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
