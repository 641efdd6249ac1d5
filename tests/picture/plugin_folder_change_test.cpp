// A change of plug-in folder in the options dialog, on a started program: pictures are decoded
// at once by the start-up catalogue's plug-in files as they are found in the new folder; the
// catalogue itself follows the new folder from the next start.
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "layout/picture_image.h"
#include "plugin_folder.h"
#include "support/program_folder.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::PluginFolder;
using quorrel::test::ProgramFolder;
using quorrel::test::RedDescription;
using quorrel::test::WriteFile;

namespace {} // namespace

TEST(PluginFolderChange, PicturesLoadFromTheNewFolderWithTheStartUpCatalogue) {
    ProgramFolder folder;
    ASSERT_TRUE(test::AddPluginParts(folder.path()));
    PluginFolder oldPlugins, newPlugins;
    oldPlugins.addScripted(QStringLiteral("described_dsc"), QStringLiteral("a_dsc.spi"));
    newPlugins.addScripted(QStringLiteral("described_dsc"), QStringLiteral("a_dsc.spi"));
    newPlugins.addScripted(QStringLiteral("described_jpe"), QStringLiteral("b_jpe.spi"));
    folder.writeSettings("PluginPlace=1\r\nPluginPath=" + oldPlugins.path().toUtf8());
    FrmMain& w = folder.window();
    ASSERT_TRUE(w.Form_Load({}));
    const QString dsc = WriteFile(folder.file(QStringLiteral("red.dsc")), RedDescription);
    const QString jpe = WriteFile(folder.file(QStringLiteral("red.jpe")), RedDescription);
    w.OpenFile(dsc);
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    const std::shared_ptr<Picture> fromOldFolder = w.imgPicture()->picture();

    {
        FrmOption options(w.settings(), *w.services().messageBoxes, *w.services().folderBrowser,
                          w.windowIcon());
        options.show();
        options.txtFilePath->setText(newPlugins.path());
        options.cmdOK->click();
        ASSERT_EQ(options.result(), QDialog::Accepted);
    }
    ASSERT_EQ(w.settings().PluginPath, newPlugins.path());
    // Only the new folder holds the plug-in now.
    ASSERT_TRUE(QFile::remove(oldPlugins.file(QStringLiteral("a_dsc.spi"))));

    w.OpenFile(dsc);
    EXPECT_TRUE(folder.messages().shown.empty()) << folder.messages().shown[0].text.toStdString();
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_NE(w.imgPicture()->picture(), fromOldFolder) << "decoded anew";
    EXPECT_EQ(w.imgPicture()->picture()->Image().pixel(0, 0), qRgb(255, 0, 0));

    // The new folder's other plug-in is not in the catalogue before the next start.
    w.OpenFile(jpe);
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(folder.messages().shown[0].text, QStringLiteral("この形式には対応しておりません。"));

    // The next start builds the catalogue from the new folder.
    w.cmdExit_Click();
    FrmMain next(folder.services());
    ASSERT_TRUE(next.Form_Load({}));
    next.OpenFile(jpe);
    EXPECT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_TRUE(next.imgPicture()->hasPicture());
}
