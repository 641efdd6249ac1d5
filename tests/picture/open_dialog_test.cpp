/*
 * Clicks the main window's open button with a scripted dialog in place of the real one, and checks
 * the request it was given and what the chosen, cancelled or mistyped name led to. A test that
 * expects a dialog queues its answers before the click, then reads the recorded requests, the
 * messages and the caption. The later tests run Qt's modal dialog itself, which holds its caller
 * until it closes. They post a zero timer beforehand, and its callback plays the user inside the
 * dialog's event loop.
 */
#include "app/state_file.h"
#include "common/error_numbers.h"
#include "layout/layout_window.h"
#include "picture/rendlet_binding.h"
#include "platform/qt_open_dialog.h"
#include "plugin_folder.h"
#include "support/scripted_open_dialog.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

// The main window with a scripted open dialog and a catalogue of one plug-in (pic, pi).
class OpenDialogWindow : public ::testing::Test {
  protected:
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor. The
    // dialogs are owned by folder, so the pointer holds as long as the fixture does.
    OpenDialogWindow() {
        dialogs = &folder.openDialogs();
        EXPECT_TRUE(test::AddPluginParts(folder.path()));
        plugins.addScripted(QStringLiteral("pic_pi"), QStringLiteral("pic_pi.spi"));
    }
    // With false the plug-in path and the catalogue stay as the window was made, which is the
    // state the error report test needs.
    FrmMain& window(bool buildCatalogue = true) {
        FrmMain& w = folder.window();
        if (buildCatalogue) {
            w.settings().PluginPath = plugins.path();
            test::BuildInProcess(w.catalogue(), plugins.path(), ProgramRendlet(w.AppPath()));
        }
        return w;
    }
    // Writes a real picture, so a name queued as an answer is that of an existing file.
    QString picture(const QString& name) { return test::WritePicture(folder.file(name), {30, 20}); }

    test::ProgramFolder folder;
    test::PluginFolder plugins;
    test::ScriptedOpenDialogs* dialogs = nullptr;
};

TEST_F(OpenDialogWindow, ShowsThePictureFilterAndOpensTheChosenFile) {
    FrmMain& w = window();
    const QString chosen = picture(QStringLiteral("chosen.bmp"));
    dialogs->answers.push_back(chosen);
    w.cmdFileOpen()->click();

    ASSERT_EQ(dialogs->shown.size(), 1u);
    const OpenFileRequest& request = dialogs->shown[0];
    EXPECT_EQ(request.owner, &w);
    EXPECT_EQ(request.title, QStringLiteral("画像の選択"));
    EXPECT_EQ(request.flags, 0x280000);
    // The filter alternates a name and its patterns, parted by bars. pic and pi come from the
    // fixture's single plug-in, so a wrong catalogue shows here as well.
    EXPECT_EQ(request.filter,
              QStringLiteral("全ての画像ファイル|*.bmp; *.dib; *.gif; *.jpg; *.jpeg; *.pic; *.pi|"
                             "全てのファイル(*.*)|*.*"));
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - chosen.bmp"));
    EXPECT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST_F(OpenDialogWindow, StartsWithTheFileChosenLast) {
    FrmMain& w = window();
    const QString first = picture(QStringLiteral("first.bmp"));
    // One answer for each click, in order. The second dialog is cancelled, as the test needs no
    // more than its request.
    dialogs->answers = {first, QString()};
    w.cmdFileOpen()->click();
    w.cmdFileOpen()->click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].fileName, first);
}

TEST_F(OpenDialogWindow, CancelChangesNothingAndSaysNothing) {
    FrmMain& w = window();
    dialogs->answers.push_back(QString());
    w.cmdFileOpen()->click();
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(folder.messages().shown.empty());
    // The caption without a file name shows that no load was begun.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
    EXPECT_FALSE(w.imgPicture()->hasPicture());
}

TEST_F(OpenDialogWindow, NameOfAFileThatDoesNotExistDoesNothing) {
    FrmMain& w = window();
    // The path lies in an existing folder, but the file is never written.
    dialogs->answers.push_back(folder.file(QStringLiteral("typed.bmp")));
    w.cmdFileOpen()->click();
    EXPECT_TRUE(folder.messages().shown.empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
}

TEST_F(OpenDialogWindow, CatalogueNeverBuiltIsReported) {
    FrmMain& w = window(false);
    w.cmdFileOpen()->click();
    // The failure comes before the dialog is shown, so no answer is queued for it.
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    const QString& report = folder.messages().shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("場所        : cmdFileOpen_Click()")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::number(ErrorNumber::SubscriptOutOfRange)));
}

// Qt's own dialog, driven as a user would: it comes up in the folder of the file chosen last,
// with the program's title and filters; a typed name is confirmed with Enter.
TEST(RealOpenDialog, StartsAtTheLastFileAndReturnsTheTypedName) {
    test::ProgramFolder folder;
    QtOpenDialogs dialogs;
    OpenFileRequest request;
    request.title = QStringLiteral("画像の選択");
    request.flags = OFN_EXPLORER | OFN_LONGNAMES;
    request.filter = QStringLiteral("全ての画像ファイル|*.bmp; *.pic|全てのファイル(*.*)|*.*");
    request.fileName = folder.file(QStringLiteral("last.bmp"));
    folder.write(QStringLiteral("last.bmp"), "x");

    QString title, directory;
    QStringList filters;
    // Posted before the call below, which returns once the dialog has closed. The callback
    // therefore runs while the captured locals are still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        // This is the object name Qt gives the name field of its own widget dialog; a native
        // dialog would have no such child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // Typed over the selected name, key by key.
        dialog->activateWindow();
        // Keyboard focus takes effect in an active window, so the wait comes before the field is
        // focused.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        name->setFocus();
        // With the old name selected the first key replaces it; otherwise the typed letters would
        // be added to last.bmp.
        name->selectAll();
        for (const QChar key : QStringLiteral("typed.pic")) {
            // The line edit inserts the event's text, so the key code can stay 0. sendEvent
            // delivers at once, which lets the event live on the stack.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(name, &press);
        }
        // accept is protected in QFileDialog and public in QDialog. The cast makes the call
        // possible, and being virtual it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QString> chosen = dialogs.GetOpenFileName(request);
    EXPECT_EQ(title, QStringLiteral("画像の選択"));
    // The first filter's patterns are appended in brackets, parted by spaces instead of
    // semicolons. The second name already carries its pattern in brackets and stays as it is.
    EXPECT_EQ(filters, QStringList({QStringLiteral("全ての画像ファイル (*.bmp *.pic)"),
                                    QStringLiteral("全てのファイル(*.*)")}));
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    // typed.pic was never written: a name without a file still comes back as a full path.
    EXPECT_EQ(chosen, folder.file(QStringLiteral("typed.pic")));
}

// Given the program's state file, the folder of the file chosen is where the dialog starts the
// next time, also in another run of the program (Qt remembers it for one process only); a
// folder that is gone is not used.
TEST(RealOpenDialog, StartsInTheFolderChosenLastFromOneStartToTheNext) {
    test::ProgramFolder folder;
    QTemporaryDir state;
    const QString stateFile = state.filePath(QStringLiteral("Quorrel/state.ini"));
    folder.write(QStringLiteral("photo.pic"), "x");

    // Runs one dialog and returns the folder it came up in. An empty choice cancels, so looking at
    // the folder does not choose a new one.
    auto show = [](QtOpenDialogs& dialogs, const QString& choose) {
        QString directory;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            // Read before selectFile, which moves the dialog to the folder of the file it is
            // given.
            directory = dialog->directory().absolutePath();
            if (choose.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(choose);
            static_cast<QDialog*>(dialog)->accept();
        });
        dialogs.GetOpenFileName(OpenFileRequest{});
        return directory;
    };
    {
        QtOpenDialogs first(stateFile);
        show(first, folder.file(QStringLiteral("photo.pic")));
    }
    // A dialog without the state file chooses elsewhere: Qt's own memory of this process now
    // names the other folder, the state file still the first.
    QTemporaryDir elsewhere;
    QtOpenDialogs forgetful;
    show(forgetful, elsewhere.filePath(QStringLiteral("other.pic")));

    QtOpenDialogs next(stateFile);
    EXPECT_EQ(show(next, QString()), QDir(folder.path()).absolutePath());

    // This folder was never created, so it stands for one that has been removed since it was
    // saved.
    StateFile(stateFile).SetOpenFolder(folder.file(QStringLiteral("gone")));
    EXPECT_NE(show(next, QString()), folder.file(QStringLiteral("gone")));
}

TEST(RealOpenDialog, RejectingIsACancel) {
    QtOpenDialogs dialogs;
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(dialog)->reject();
    });
    // A cancel is an empty optional, not an optional that holds an empty string.
    EXPECT_FALSE(dialogs.GetOpenFileName(OpenFileRequest{}));
}

} // namespace
