// The options dialog on a real main window: its controls, its load from the settings in
// memory, its handlers, and what reaches the settings file at shutdown.
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "app/settings_check_box.h"
#include "app/translation.h"
#include "platform/qt_folder_browser.h"
#include "platform/system/units.h"
#include "support/case_name.h"
#include "support/program_folder.h"
#include "support/scoped_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ProgramFolder;
using quorrel::test::ScopedEnvironment;

namespace {

// The message after OK with the registry option when no folder can be found there. The tests
// compare it whole, so the line break inside it counts as well.
const QString NotObtained = QStringLiteral("プラグインフォルダの指定が取得できませんでした。\r\n"
                                           "お手数ですが手動で設定してください。");
// The message after OK with the folder option when the text in the box matches nothing on disk.
const QString NotValid =
    QStringLiteral("プラグインフォルダの指定が無効です。もう一度ご確認下さい。");
// Checked twice: as the title handed to the scripted browser, and as the window title of Qt's real
// file dialog.
const QString BrowseTitle = QStringLiteral("susieプラグインのあるフォルダを選択してください");

// A started program in a folder of its own, with a registry stand-in of the test's own (empty
// until a test records the image viewer's plug-in folder in it).
class OptionDialogTest : public ::testing::Test {
  protected:
    // Runs before the program starts, because start-up itself looks the folder up when PluginPlace
    // is 0. The variable names a file that does not exist until RecordRegistryPath writes it.
    void SetUp() override {
        m_registry = std::make_unique<ScopedEnvironment>("QUORREL_REGISTRY",
                                                         folder.file("registry.ini").toUtf8());
    }

    // Starts the program on a settings file with the given lines under "[Option]".
    void Start(const QByteArray& optionLines) {
        // The file has to be on disk before Form_Load, which reads it into the settings in memory.
        folder.writeSettings(optionLines);
        ASSERT_TRUE(window().Form_Load({}));
        // Drops what start-up may have said, so a test can count the dialog's own messages from
        // zero.
        folder.messages().shown.clear();
    }

    // The moment of the call matters. Before Start, a program with PluginPlace=0 takes the path at
    // start-up; after Start, it is there for the dialog's OK to find while the settings in memory
    // stay as loaded.
    void RecordRegistryPath(const QByteArray& path) {
        folder.write("registry.ini", "[Software\\Holvardi\\Susie\\Plug-in]\nPath=" + path + "\n");
    }

    // Opens the dialog as the options command does, shown but not waited for.
    FrmOption& Open() {
        // Built from the window's own settings and scripted services, so a test sees the dialog's
        // changes through settings() and its messages through shown().
        m_dialog =
            std::make_unique<FrmOption>(window().settings(), *window().services().messageBoxes,
                                        *window().services().folderBrowser, window().windowIcon());
        // With show() instead of exec() no nested event loop runs: the test goes straight on to
        // click the controls and can read result() after the dialog has closed.
        m_dialog->show();
        return *m_dialog;
    }

    // Ends the program and returns the settings file's lines.
    QList<QByteArray> Shutdown() {
        // Leaving the program is what writes the settings in memory to the file. The file's lines
        // end in CR LF and the split takes the LF alone, so every expected line in the tests ends
        // in "\r".
        window().cmdExit_Click();
        return folder.read("Quorrel.ini").split('\n');
    }

    FrmMain& window() { return folder.window(); }
    AppSettings& settings() { return window().settings(); }
    const std::vector<test::ScriptedMessageBoxes::Shown>& shown() {
        return folder.messages().shown;
    }

    // Declared ahead of the private members and therefore destroyed after them: the dialog goes
    // first, then the environment variable, and last the folder with the window whose settings and
    // services the dialog was built on.
    ProgramFolder folder;

  private:
    std::unique_ptr<ScopedEnvironment> m_registry;
    std::unique_ptr<FrmOption> m_dialog;
};

// Takes left, top, width and height in twips and gives the pixel rectangle to compare with
// geometry(). For a control the place is relative to its container, as Qt's geometry is.
QRect Design(int l, int t, int w, int h) {
    return TwipsToPixels(l, t, w, h);
}

} // namespace

TEST_F(OptionDialogTest, ControlsStandAtTheirDesignPlacesWithTheirCaptions) {
    Start("");
    QPixmap red(16, 16);
    // A freshly made icon has a cache key of its own, so equal keys further down show that the
    // dialog carries this very icon. It must be set before Open, which passes on the window's icon
    // of that moment.
    red.fill(Qt::red);
    window().setWindowIcon(QIcon(red));
    FrmOption& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("設定"));
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.windowIcon().cacheKey(), window().windowIcon().cacheKey());
    EXPECT_EQ(d.geometry(), Design(2760, 3750, 5655, 3975));
    // Equal smallest and largest sizes leave the user nothing to resize.
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "a fixed dialog frame";
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    // One row for each control: its parent, its place inside that parent, the caption it shows
    // now, and whether it can be used. The path box and the browse button start disabled because
    // empty settings select the registry option.
    struct Control {
        QWidget* widget;
        QWidget* container;
        QRect place;
        QString caption;
        bool enabled;
    } controls[] = {
        {d.fraOption, &d, Design(120, 120, 5415, 3255), d.fraOption->title(), true},
        {d.fraBasic, d.fraOption, Design(120, 360, 5175, 1215), d.fraBasic->title(), true},
        {d.chkNotDupRun, d.fraBasic, Design(120, 360, 3615, 255), d.chkNotDupRun->text(), true},
        {d.Frame2, d.fraOption, Design(120, 1800, 5175, 1335), d.Frame2->title(), true},
        {d.optSusiePath[0], d.Frame2, Design(120, 240, 2175, 255), d.optSusiePath[0]->text(), true},
        {d.optSusiePath[1], d.Frame2, Design(120, 480, 2175, 255), d.optSusiePath[1]->text(), true},
        {d.txtFilePath, d.Frame2, Design(120, 840, 3735, 375), d.txtFilePath->text(), false},
        {d.cmdOpenReference, d.Frame2, Design(3960, 840, 1095, 375), d.cmdOpenReference->text(),
         false},
        {d.cmdOK, &d, Design(3000, 3480, 1215, 375), d.cmdOK->text(), true},
        {d.cmdCancel, &d, Design(4320, 3480, 1215, 375), d.cmdCancel->text(), true},
    };
    // Paired with the rows above by index, so both lists must keep the same order. The empty entry
    // belongs to the path box, which shows no path while the registry option is selected.
    const QString captions[] = {QStringLiteral("設定"),
                                QStringLiteral("基本設定"),
                                QStringLiteral("重複起動を許可しない(再起動後に有効)"),
                                QStringLiteral("Susieプラグインのある場所"),
                                QStringLiteral("レジストリから取得する"),
                                QStringLiteral("フォルダを指定する"),
                                QString(),
                                QStringLiteral("参照(&R)"),
                                QStringLiteral("OK"),
                                QStringLiteral("キャンセル")};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const Control& c = controls[i];
        EXPECT_EQ(c.widget->parentWidget(), c.container) << captions[i].toStdString();
        const QRect g = c.widget->geometry();
        // Check boxes and option buttons are abstract buttons but not push buttons, so three rows
        // come here: chkNotDupRun and the two optSusiePath buttons. Everything else must match its
        // rectangle exactly.
        if (qobject_cast<QAbstractButton*>(c.widget) && !qobject_cast<QPushButton*>(c.widget)) {
            // Check box and option buttons grow to the right to show their whole caption.
            EXPECT_EQ(g.topLeft(), c.place.topLeft()) << captions[i].toStdString();
            EXPECT_EQ(g.height(), c.place.height());
            // The width may exceed the design where the font needs it, but never falls below the
            // design or the size hint.
            EXPECT_GE(g.width(), std::max(c.place.width(), c.widget->sizeHint().width()));
            EXPECT_LE(g.right(), c.container->width()) << captions[i].toStdString();
        } else {
            EXPECT_EQ(g, c.place) << captions[i].toStdString();
        }
        EXPECT_EQ(c.caption, captions[i]);
        EXPECT_EQ(c.widget->isEnabled(), c.enabled) << captions[i].toStdString();
    }
    // No PluginPlace line was given, so this is the choice made by default.
    EXPECT_TRUE(d.optSusiePath[0]->isChecked());
    EXPECT_TRUE(d.cmdOK->isDefault());
    EXPECT_EQ(d.txtFilePath->font().pointSize(), 9);
}

// The lines put into the settings file, how the dialog must show them, and the raw numbers that
// must survive both the opening and the exit.
struct LoadCase {
    const char* name;
    const char* lines;
    // The file's numbers are not Qt's: 1 in the file is Checked and 2 is PartiallyChecked, while
    // Qt's enumeration has them the other way round. A plain cast would swap the two.
    Qt::CheckState box;
    // 0 for a PluginPlace of exactly 0, and 1 for everything else, negative numbers included.
    int option; // the selected option button
    std::int16_t notDupRun, pluginPlace;
};

class OptionDialogLoad : public OptionDialogTest, public ::testing::WithParamInterface<LoadCase> {};

// Each opening shows the settings in memory; values the dialog never writes open it all the
// same and stay as they are.
TEST_P(OptionDialogLoad, ShowsTheSettingsInMemory) {
    const LoadCase& c = GetParam();
    // The path is in the file in every case, so an empty text box under the registry option shows
    // that the dialog holds the path back, not that there was none.
    Start(QByteArray(c.lines) + "\r\nPluginPath=/opt/plug ins");
    FrmOption& d = Open();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(d.chkNotDupRun->checkState(), c.box);
    EXPECT_TRUE(d.optSusiePath[c.option]->isChecked());
    // With two buttons, 1 - option is the other one: 0 gives 1 and 1 gives 0.
    EXPECT_FALSE(d.optSusiePath[1 - c.option]->isChecked());
    EXPECT_EQ(d.txtFilePath->isEnabled(), c.option == 1);
    EXPECT_EQ(d.cmdOpenReference->isEnabled(), c.option == 1);
    EXPECT_EQ(d.txtFilePath->text(), c.option == 1 ? QStringLiteral("/opt/plug ins") : QString());
    // Showing a value must not write it back in a tidied form. A 5 appears as an unchecked box,
    // yet it has to remain 5 in memory.
    EXPECT_EQ(settings().NotDupRun, c.notDupRun);
    EXPECT_EQ(settings().PluginPlace, c.pluginPlace);
    d.cmdCancel->click();
    // The same numbers must also reach the file, which shows that neither Cancel nor the exit
    // normalises them.
    const QList<QByteArray> lines = Shutdown();
    EXPECT_TRUE(lines.contains("NotDupRun=" + QByteArray::number(c.notDupRun) + "\r"));
    EXPECT_TRUE(lines.contains("PluginPlace=" + QByteArray::number(c.pluginPlace) + "\r"));
}

// HandEditedValues, traced: NotDupRun=5 is neither 1 nor 2, so the box is unchecked; PluginPlace=7
// is not 0, so the folder option is selected and the path is shown; after Cancel and exit the file
// still says 5 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionDialogLoad,
    ::testing::Values(
        LoadCase{"Defaults", "NotDupRun=0\r\nPluginPlace=0", Qt::Unchecked, 0, 0, 0},
        LoadCase{"RefusedAndFolder", "NotDupRun=1\r\nPluginPlace=1", Qt::Checked, 1, 1, 1},
        LoadCase{"GrayedBox", "NotDupRun=2\r\nPluginPlace=1", Qt::PartiallyChecked, 1, 2, 1},
        LoadCase{"HandEditedValues", "NotDupRun=5\r\nPluginPlace=7", Qt::Unchecked, 1, 5, 7},
        LoadCase{"NegativeValues", "NotDupRun=-1\r\nPluginPlace=-3", Qt::Unchecked, 1, -1, -3}),
    CaseName());

TEST_F(OptionDialogTest, RegistryWithoutAValueEmptiesThePathAndCancelKeepsThePlace) {
    Start("PluginPlace=1\r\nPluginPath=/opt/plug ins");
    FrmOption& d = Open();
    // Choosing the registry option disables the path controls at once, before OK.
    d.optSusiePath[0]->click();
    EXPECT_FALSE(d.txtFilePath->isEnabled());
    EXPECT_FALSE(d.cmdOpenReference->isEnabled());
    d.cmdOK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, NotObtained);
    EXPECT_EQ(shown()[0].caption, QStringLiteral("Lunavell"));
    EXPECT_EQ(shown()[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open for another try";
    // The failed attempt has already emptied the path in memory, but PluginPlace is taken only
    // when OK succeeds. The two therefore part ways here: no path, and still place 1.
    EXPECT_EQ(settings().PluginPath, QString());
    EXPECT_EQ(settings().PluginPlace, 1);
    d.cmdCancel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel does not bring the old path back; it only closes the dialog.
    EXPECT_EQ(settings().PluginPath, QString());
    const QList<QByteArray> lines = Shutdown();
    EXPECT_TRUE(lines.contains("PluginPlace=1\r"));
    // The emptied path is saved too, beside the unchanged PluginPlace=1.
    EXPECT_TRUE(lines.contains("PluginPath=\r"));
}

// The registry's whole lookup with no record anywhere, and no plug-ins beside the program:
// still no value, and the dialog says so.
TEST_F(OptionDialogTest, NoRecordAndNoBundledFolderStillGiveNoRegistryValue) {
    Start("PluginPlace=1\r\nPluginPath=/opt/plug ins");
    // A precondition, not a check of the dialog: a "plugins" folder beside the test program could
    // supply a value, and the message expected below would not come.
    ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/plugins"));
    const ScopedEnvironment noOverride("QUORREL_REGISTRY", QByteArray());
    const ScopedEnvironment user("XDG_CONFIG_HOME", folder.file("user").toUtf8());
    const ScopedEnvironment machine("XDG_CONFIG_DIRS", folder.file("machine").toUtf8());
    FrmOption& d = Open();
    d.optSusiePath[0]->click();
    d.cmdOK->click();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, NotObtained);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(OptionDialogTest, RegistryWithAValueTakesItAndCloses) {
    Start("PluginPlace=1\r\nPluginPath=/opt/plug ins");
    // Recorded after the start, and PluginPlace was 1 then, so only the OK below can have brought
    // this path into the settings.
    RecordRegistryPath("/usr/lib/susie plugins");
    FrmOption& d = Open();
    d.optSusiePath[0]->click();
    d.cmdOK->click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings().PluginPath, QStringLiteral("/usr/lib/susie plugins"));
    // On success the place follows the selected option, unlike after the refusal, where it stayed
    // 1.
    EXPECT_EQ(settings().PluginPlace, 0);
}

struct FolderCase {
    const char* name;
    // The folder's path is known only at run time, so the table holds a placeholder that the test
    // replaces.
    const char* text; // "@" stands for the test's folder
    bool accepted;
};

class OptionDialogFolder : public OptionDialogTest,
                           public ::testing::WithParamInterface<FolderCase> {};

// OK with the folder option asks whether the text matches something on disk, not whether it is a
// folder: a file passes, and so does a wildcard that matches.
TEST_P(OptionDialogFolder, AcceptsAnExistingEntryOnly) {
    const FolderCase& c = GetParam();
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("プラグイン フォルダ/sub")));
    folder.write("ifpng.spi", "x");
    Start("PluginPlace=0");
    // A path that differs from every text in the table. Had OK taken the registry's folder by
    // mistake, the comparison of PluginPath would show it.
    RecordRegistryPath("/from/the/registry");
    FrmOption& d = Open();
    d.optSusiePath[1]->click();
    EXPECT_TRUE(d.txtFilePath->isEnabled());
    EXPECT_TRUE(d.cmdOpenReference->isEnabled());
    // Read before OK, because a refused text must leave the path as it was. The registry option
    // behaves differently: its refusal empties the path.
    const QString before = settings().PluginPath;
    QString text = QString::fromUtf8(c.text);
    text.replace(u'@', folder.path());
    d.txtFilePath->setText(text);
    d.cmdOK->click();
    if (c.accepted) {
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(settings().PluginPath, text);
        EXPECT_EQ(settings().PluginPlace, 1);
    } else {
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, NotValid);
        EXPECT_EQ(shown()[0].caption, QStringLiteral("Lunavell"));
        EXPECT_EQ(shown()[0].icon, MessageIcon::Critical);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(settings().PluginPath, before);
        // The folder option is still selected on the screen, but a refused OK does not take it
        // into the settings.
        EXPECT_EQ(settings().PluginPlace, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionDialogFolder,
                         ::testing::Values(FolderCase{"ExistingFolder", "@", true},
                                           FolderCase{"ExistingFile", "@/ifpng.spi", true},
                                           FolderCase{"MatchingWildcard", "@/*.spi", true},
                                           FolderCase{"BlanksAndJapanese", "@/プラグイン フォルダ",
                                                      true},
                                           FolderCase{"MissingFolder", "@/missing", false},
                                           FolderCase{"WildcardMatchingNothing", "@/*.png", false},
                                           FolderCase{"EmptyText", "", false}),
                         CaseName());

// What the scripted browser answers and what the text box must hold afterwards.
struct BrowseCase {
    const char* name;
    const char* answer; // empty: the user cancels
    const char* text;   // then in the text box
};

class OptionDialogBrowse : public OptionDialogTest,
                           public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(OptionDialogBrowse, PutsTheChosenFolderIntoTheTextBoxOnly) {
    const BrowseCase& c = GetParam();
    Start("PluginPlace=1\r\nPluginPath=/opt/old");
    FrmOption& d = Open();
    // The answer has to be queued before the click, since the dialog asks the browser while the
    // click is being handled.
    folder.folderBrowser().answers << QString::fromUtf8(c.answer);
    d.cmdOpenReference->click();
    ASSERT_EQ(folder.folderBrowser().calls.size(), 1u);
    // The options dialog, not the main window, has to own the browser.
    EXPECT_EQ(folder.folderBrowser().calls[0].owner, &d);
    EXPECT_EQ(folder.folderBrowser().calls[0].title, BrowseTitle);
    EXPECT_EQ(d.txtFilePath->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(settings().PluginPath, QStringLiteral("/opt/old")) << "nothing changes before OK";
    EXPECT_EQ(settings().PluginPlace, 1);
}

// One slash at the end is cut, so "/usr/lib/plugins/" becomes "/usr/lib/plugins". The root is the
// exception, as cutting it would leave no path at all. An empty answer means cancelled and leaves
// "/opt/old" standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionDialogBrowse,
    ::testing::Values(BrowseCase{"Folder", "/usr/lib/プラグイン 集", "/usr/lib/プラグイン 集"},
                      BrowseCase{"TrailingSlashRemoved", "/usr/lib/plugins/", "/usr/lib/plugins"},
                      BrowseCase{"RootStays", "/", "/"}, BrowseCase{"Cancelled", "", "/opt/old"}),
    CaseName());

TEST_F(OptionDialogTest, DuplicateStartSwitchChangesAtOnceAndCancelKeepsIt) {
    Start("NotDupRun=0\r\nPluginPlace=1\r\nPluginPath=/opt/old");
    FrmOption& d = Open();
    d.chkNotDupRun->click();
    // The check box writes to the settings on the click itself, without waiting for OK. Cancel
    // therefore has nothing to undo it with, while the typed path, which does wait for OK, is
    // dropped.
    EXPECT_EQ(settings().NotDupRun, 1);
    d.txtFilePath->setText(QStringLiteral("/elsewhere"));
    d.cmdCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(settings().NotDupRun, 1);
    EXPECT_EQ(settings().PluginPath, QStringLiteral("/opt/old"));
    const QList<QByteArray> lines = Shutdown();
    EXPECT_TRUE(lines.contains("NotDupRun=1\r"));
    EXPECT_TRUE(lines.contains("PluginPath=/opt/old\r"));
}

// The grayed state comes from the file's 2. The first click turns it into 1 and the second into 0,
// so clicking does not lead back to 2 here.
TEST_F(OptionDialogTest, AUserClickOnAGrayedBoxChecksIt) {
    Start("NotDupRun=2");
    FrmOption& d = Open();
    d.chkNotDupRun->click();
    EXPECT_EQ(d.chkNotDupRun->checkState(), Qt::Checked);
    EXPECT_EQ(settings().NotDupRun, 1);
    d.chkNotDupRun->click();
    EXPECT_EQ(settings().NotDupRun, 0);
}

// The four ways a user can end the dialog; the first three must all come out as a rejection.
enum class Closing { CancelButton, CloseBox, EscapeKey, EnterKey };

struct ClosingCase {
    const char* name;
    Closing how;
    bool accepted;
};

class OptionDialogClosing : public OptionDialogTest,
                            public ::testing::WithParamInterface<ClosingCase> {};

// The close box and Esc have the effect of cmdCancel; Enter that of cmdOK.
TEST_P(OptionDialogClosing, KeepsOrTakesTheChosenFolder) {
    const ClosingCase& c = GetParam();
    // Recorded before Start on purpose: with PluginPlace=0 the start-up takes this folder, so it
    // is the PluginPath that a cancelled dialog must leave behind.
    RecordRegistryPath("/from/the/registry");
    Start("NotDupRun=0\r\nPluginPlace=0");
    FrmOption& d = Open();
    d.chkNotDupRun->click();
    d.optSusiePath[1]->click();
    d.txtFilePath->setText(folder.path());
    // The keys are pressed while the cursor is in the text box, where a user would be after typing
    // the path.
    d.txtFilePath->setFocus();
    switch (c.how) {
    case Closing::CancelButton:
        d.cmdCancel->click();
        break;
    case Closing::CloseBox:
        // close() returns true when the window agreed to close; a QDialog treats that as a
        // rejection.
        EXPECT_TRUE(d.close());
        break;
    case Closing::EscapeKey:
    case Closing::EnterKey: {
        QKeyEvent key(QEvent::KeyPress,
                      c.how == Closing::EscapeKey ? Qt::Key_Escape : Qt::Key_Return,
                      Qt::NoModifier);
        // The text box lets both keys pass to its parents until the dialog gets them: Esc rejects,
        // and Return clicks the default button, which is cmdOK. sendEvent returns only after the
        // key has been handled, so the results can be checked right away.
        QApplication::sendEvent(d.txtFilePath, &key);
        break;
    }
    }
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(d.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
    // The same in all four cases, because the check box had already written its value before the
    // dialog was closed.
    EXPECT_EQ(settings().NotDupRun, 1);
    EXPECT_EQ(settings().PluginPlace, c.accepted ? 1 : 0);
    EXPECT_EQ(settings().PluginPath,
              c.accepted ? folder.path() : QStringLiteral("/from/the/registry"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionDialogClosing,
                         ::testing::Values(ClosingCase{"CancelButton", Closing::CancelButton,
                                                       false},
                                           ClosingCase{"CloseBox", Closing::CloseBox, false},
                                           ClosingCase{"EscapeKey", Closing::EscapeKey, false},
                                           ClosingCase{"EnterKey", Closing::EnterKey, true}),
                         CaseName());

// Runs action on the options dialog once the options command has it up.
void WhenOptionsShown(const std::function<void(FrmOption&)>& action) {
    // The timer fires only once an event loop runs, and that is the dialog's own, started by the
    // click on the options command. This must therefore be called before the click. The action is
    // copied because the timer fires after this function has returned.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<FrmOption*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no options dialog";
            // Some other modal window would keep the click from returning and hang the test, so it
            // is closed after the failure is noted.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(*dialog);
    });
}

// The main window's options command, twice: each time a new modal dialog without an owner,
// loaded from the settings as they are then.
TEST_F(OptionDialogTest, OptionsCommandOpensANewModalDialogEachTime) {
    Start("NotDupRun=0\r\nPluginPlace=1\r\nPluginPath=/opt/old");
    // Counts the actions that really ran. Without it a dialog that never opened would skip the
    // checks inside the action.
    int opened = 0;
    WhenOptionsShown([&](FrmOption& d) {
        ++opened;
        EXPECT_EQ(d.parentWidget(), nullptr);
        EXPECT_EQ(d.windowModality(), Qt::ApplicationModal) << "the main window takes no input";
        EXPECT_EQ(d.chkNotDupRun->checkState(), Qt::Unchecked);
        d.chkNotDupRun->click();
        d.txtFilePath->setText(folder.path());
        // The action has to close the dialog itself, since the click on the options command waits
        // until it is gone.
        d.cmdCancel->click();
    });
    window().cmdOption()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(settings().NotDupRun, 1);
    EXPECT_EQ(settings().PluginPath, QStringLiteral("/opt/old"));

    WhenOptionsShown([&](FrmOption& d) {
        ++opened;
        EXPECT_EQ(d.chkNotDupRun->checkState(), Qt::Checked);
        EXPECT_EQ(d.txtFilePath->text(), QStringLiteral("/opt/old")) << "nothing of the last one";
        // Differs from the first round only in its ending: the same text, dropped by Cancel
        // before, is now taken by OK.
        d.txtFilePath->setText(folder.path());
        d.cmdOK->click();
    });
    window().cmdOption()->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(settings().PluginPath, folder.path());
    const QList<QByteArray> lines = Shutdown();
    EXPECT_TRUE(lines.contains("NotDupRun=1\r"));
    EXPECT_TRUE(lines.contains("PluginPlace=1\r"));
    EXPECT_TRUE(lines.contains("PluginPath=" + folder.path().toUtf8() + "\r"));
}

// Qt's own folder browser, driven once as a user would: in Japanese, it refuses a file and
// confirms a folder, whose path then stands in the options dialog's text box.
TEST_F(OptionDialogTest, RealFolderBrowserConfirmsFoldersOnly) {
    // Static, so the translation is installed once for the process even if the test is repeated.
    // The cast relies on the test program having created a QApplication.
    static const bool translated =
        InstallJapaneseTranslation(static_cast<QApplication&>(*QCoreApplication::instance()));
    ASSERT_TRUE(translated);
    // The file dialog keeps its own state in the user's settings; keep it in the test's folder.
    QTemporaryDir qtSettings;
    // setPath has no effect on QSettings objects that already exist, so both formats are
    // redirected before the browser is opened.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings.path());
    const QString chosen = folder.file(QStringLiteral("プラグイン 集"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    folder.write("ifpng.spi", "x");
    Start("PluginPlace=1\r\nPluginPath=/opt/old");

    QtFolderBrowser browser;
    // Built directly instead of through Open(), which would hand it the scripted browser of the
    // window's services.
    FrmOption d(settings(), *window().services().messageBoxes, browser, window().windowIcon());
    d.show();
    // Types a path into the browser's name field and presses its confirm button; then, if the
    // browser is still open, cancels it.
    QStringList seen;
    auto typeAndConfirm = [&](const QString& path) {
        // Queued ahead of the click on cmdOpenReference, which blocks in the browser's event loop
        // until the browser closes. The path is captured by copy, the rest by reference, as those
        // outlive the click.
        QTimer::singleShot(0, [&, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            // These are the object names inside Qt's own file dialog; a native dialog of the
            // desktop would have no such children.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!name || !buttons) {
                ADD_FAILURE() << "the dialog's name field or buttons are missing";
                // Closes the browser so that the click waiting on it can return and the test can
                // end.
                dialog->reject();
                return;
            }
            seen << dialog->windowTitle() << buttons->button(QDialogButtonBox::Open)->text()
                 << buttons->button(QDialogButtonBox::Cancel)->text();
            EXPECT_EQ(dialog->parentWidget(), &d);
            name->setText(path);
            buttons->button(QDialogButtonBox::Open)->click();
            // Clicking the confirm button runs its handler at once. If the browser is still the
            // active modal window afterwards, it refused the path, and it has to be cancelled for
            // the outer click to return.
            if (QApplication::activeModalWidget() == dialog) {
                seen << QStringLiteral("still open");
                buttons->button(QDialogButtonBox::Cancel)->click();
            }
        });
        d.cmdOpenReference->click();
    };

    // The file exists, so a refusal is due to its not being a folder. Expected are the three
    // Japanese texts followed by "still open", and a text box left as it was.
    typeAndConfirm(folder.file(QStringLiteral("ifpng.spi")));
    const QStringList japanese = {BrowseTitle, QStringLiteral("選択(&C)"),
                                  QStringLiteral("キャンセル")};
    EXPECT_EQ(seen, japanese + QStringList{QStringLiteral("still open")})
        << "a file is not confirmed";
    EXPECT_EQ(d.txtFilePath->text(), QStringLiteral("/opt/old"));

    // The texts would otherwise pile up from the first round and the comparison would fail.
    seen.clear();
    typeAndConfirm(chosen);
    EXPECT_EQ(seen, japanese);
    EXPECT_EQ(d.txtFilePath->text(), chosen);
    EXPECT_EQ(settings().PluginPath, QStringLiteral("/opt/old"));
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings().PluginPath, chosen);
}
