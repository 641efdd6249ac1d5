/*
 * Checks that a freshly copied program folder finds its bundled plug-ins on a first start, and
 * that the build step feeding this lookup edits a registry file correctly. The step runs as a
 * separate CMake process and writes the folder into a registry file inside a temporary directory.
 * An environment variable then directs the program's registry reads to that file, so the override
 * has to exist before anything reads the registry. One test goes on to load the main form and
 * compare its plug-in table; the parameterised one compares the file byte for byte and reads the
 * path back.
 */
#include "app/frm_main.h"
#include "app/registry_reader.h"
#include "app/services.h"
#include "app/settings.h"
#include "platform/registry.h"
#include "plugin_folder.h"
#include "support/scripted_folder_browser.h"
#include "support/scripted_message_boxes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace quorrel;

namespace {

// Points the registry stand-in at another file for one test.
class RegistryOverride {
  public:
    explicit RegistryOverride(const QString& file) {
        // Asking whether the variable is set keeps a set but empty value apart from an unset one,
        // so the destructor can restore either state.
        if (qEnvironmentVariableIsSet("QUORREL_REGISTRY"))
            m_old = qgetenv("QUORREL_REGISTRY");
        qputenv("QUORREL_REGISTRY", QFile::encodeName(file));
    }
    ~RegistryOverride() {
        if (m_old)
            qputenv("QUORREL_REGISTRY", *m_old);
        else
            qunsetenv("QUORREL_REGISTRY");
    }

  private:
    // Empty when the variable was not set before, in which case the destructor removes it.
    std::optional<QByteArray> m_old;
};

// Runs the build's step that records a plug-in folder in a registry file.
void RecordPluginFolder(const QString& registryFile, const QString& pluginFolder) {
    QProcess cmake;
    // CMake handles its arguments in order, so the definitions must precede -P for the script to
    // see them.
    cmake.start(QStringLiteral(CMAKE_COMMAND_PATH),
                {QStringLiteral("-DPLUGIN_FOLDER=") + pluginFolder,
                 QStringLiteral("-DREGISTRY_FILE=") + registryFile, QStringLiteral("-P"),
                 QStringLiteral(RECORD_PLUGIN_FOLDER_SCRIPT)});
    // -1 waits without a time limit; the result is false if the process could not be started.
    ASSERT_TRUE(cmake.waitForFinished(-1));
    // The exit code means something only after a normal exit, so this is checked first.
    ASSERT_EQ(cmake.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
}

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FirstStart, FreshCopyOfTheProgramFolderFindsTheBundledPlugins) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Quorrel"));
    ASSERT_TRUE(quorrel::test::CopyFolder(QStringLiteral(QUORREL_BIN_DIR), program));
    // A first start: whatever a run of the built program left beside it goes.
    for (const char* left : {"Quorrel.ini", "setting.ini", "debug.log"})
        QFile::remove(program + u'/' + QString::fromLatin1(left));
    const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
    RecordPluginFolder(registryFile, program + QStringLiteral("/plugins"));
    // Declared before the form, so it is destroyed after it and the variable stays in force for
    // the form's whole life.
    RegistryOverride registry(registryFile);

    Services services;
    services.executablePath = program + QStringLiteral("/Quorrel");
    auto messages = std::make_unique<test::ScriptedMessageBoxes>();
    // Taken before the pointer is moved away; the move changes the owner, not the object's
    // address.
    test::ScriptedMessageBoxes& shown = *messages;
    services.messageBoxes = std::move(messages);
    services.folderBrowser = std::make_unique<test::ScriptedFolderBrowser>();
    services.endProgram = [] {};
    UseRealPrinting(services);
    FrmMain w(services);
    ASSERT_TRUE(w.Form_Load(QString()));

    for (const auto& message : shown.shown)
        EXPECT_FALSE(message.text.contains(QStringLiteral("Form_Load()")))
            << message.text.toStdString();
    EXPECT_EQ(w.settings.PluginPlace, 0);
    EXPECT_EQ(w.settings.PluginPath, program + QStringLiteral("/plugins"));
    std::vector<std::pair<QString, QString>> rows;
    for (const PluginRow& row : w.catalogue.PluginTable)
        rows.emplace_back(row.fileName, row.extension);
    // The comparison includes the order, and a plug-in has one row per extension: iftiff.spi
    // appears twice, for tif and tiff.
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("ifpng.spi"), QStringLiteral("png")},
        {QStringLiteral("iftiff.spi"), QStringLiteral("tif")},
        {QStringLiteral("iftiff.spi"), QStringLiteral("tiff")},
        {QStringLiteral("ifwebp.spi"), QStringLiteral("webp")}};
    EXPECT_EQ(rows, expected);
}

struct RegistryCase {
    const char* name;
    // With null, the "sub" folder is not made either, so the step has to create both folder and
    // file.
    const char* before; // null: no file yet
    const char* after;  // FOLDER stands for the recorded folder
};

class RecordPluginFolderStep : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(RecordPluginFolderStep, SetsThePathAndKeepsEverythingElse) {
    const RegistryCase& c = GetParam();
    QTemporaryDir dir;
    const QString registryFile = dir.filePath(QStringLiteral("sub/registry.ini"));
    if (c.before) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
        QFile f(registryFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.before);
    }
    // The space checks that the path survives as a single argument and a single value.
    const QString folder = dir.filePath(QStringLiteral("my plugins"));
    RecordPluginFolder(registryFile, folder);
    QByteArray after(c.after);
    after.replace("FOLDER", QFile::encodeName(folder));
    EXPECT_EQ(ReadAll(registryFile), after);

    RegistryOverride registry(registryFile);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, QString::fromLatin1(SusiePluginKey),
                                 QStringLiteral("Path"), REG_SZ, QString()),
              folder);
}

// In OldPathReplacedInItsKey the key matches despite its lower case, " path = /old" becomes
// "Path=FOLDER", and the Path under [Z] stays. In OtherKeysStay the last line, "K=1", has no line
// end, so one is added before the new key.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordPluginFolderStep,
    ::testing::Values(
        RegistryCase{"NoFileYet", nullptr, "[Software\\Holvardi\\Susie\\Plug-in]\nPath=FOLDER\n"},
        RegistryCase{"OtherKeysStay", "; kept; as it is\n[Software\\Other]\nPath=/x;y\nK=1",
                     "; kept; as it is\n[Software\\Other]\nPath=/x;y\nK=1\n"
                     "[Software\\Holvardi\\Susie\\Plug-in]\nPath=FOLDER\n"},
        RegistryCase{"OldPathReplacedInItsKey",
                     "[software\\holvardi\\susie\\plug-in]\nName=1\n path = /old\n[Z]\nPath=/z\n",
                     "[software\\holvardi\\susie\\plug-in]\nName=1\nPath=FOLDER\n[Z]\nPath=/z\n"},
        RegistryCase{"KeyWithoutPathGetsOne",
                     "[Software\\Holvardi\\Susie\\Plug-in]\nName=1\n[Z]\nK=v\n",
                     "[Software\\Holvardi\\Susie\\Plug-in]\nName=1\nPath=FOLDER\n[Z]\nK=v\n"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
