/*
 * Checks where a registry value is looked up: the user's record, the machine-wide records in their
 * order and finally the plug-in folder bundled with the program. The tests build these places in
 * temporary folders and point the XDG variables at them, then have the list of sources made and
 * query it. The variables must be set before the list is made, as it is derived from them. The
 * last test needs no records and compares only the list of file paths.
 */
#include "app/registry_reader.h"
#include "platform/system/registry.h"
#include "support/case_name.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ScopedEnvironment;

namespace {

// Which records hold the plug-in folder (null: no record file at all), whether the program
// folder has bundled plug-ins, and which answer the lookup gives.
struct SourcesCase {
    const char* name;
    const char* user;     // $XDG_CONFIG_HOME/Quorrel/registry.ini
    const char* machine1; // first folder of $XDG_CONFIG_DIRS
    const char* machine2; // second folder of $XDG_CONFIG_DIRS
    bool bundled;         // <program folder>/plugins exists
    const char* expected; // BUNDLED stands for that folder; null: no value
};

// Ends at the equals sign, so a record is made by appending the value and a line end.
const char* const WithPath = "[Software\\Holvardi\\Susie\\Plug-in]\nPath=";

class RegistrySourcesOrder : public ::testing::TestWithParam<SourcesCase> {
  protected:
    // Creates the whole path and succeeds when it exists already, so a folder may be asked for
    // more than once.
    QString folder(const QString& name) const {
        QString path = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    void writeRecord(const QString& base, const char* value) const {
        // Without a value nothing is written, not even the Quorrel folder. This differs from an
        // empty string, which writes a record whose Path is empty.
        if (!value)
            return;
        QDir().mkpath(base + QStringLiteral("/Quorrel"));
        QFile f(base + QStringLiteral("/Quorrel/registry.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "-" stands for a record that holds other keys only.
        f.write(QByteArray(value) == "-" ? QByteArray("[Software\\Other]\nPath=/other\n")
                                         : QByteArray(WithPath) + value + "\n");
    }
    QTemporaryDir m_dir;
};

TEST_P(RegistrySourcesOrder, FirstSourceWithTheValueAnswers) {
    const SourcesCase& c = GetParam();
    const QString user = folder(QStringLiteral("home/.config"));
    const QString machine1 = folder(QStringLiteral("etc1"));
    const QString machine2 = folder(QStringLiteral("etc2"));
    const QString program = folder(QStringLiteral("lib/quorrel"));
    writeRecord(user, c.user);
    writeRecord(machine1, c.machine1);
    writeRecord(machine2, c.machine2);
    // Only the existence of this folder counts; it holds no plug-ins here.
    if (c.bundled)
        folder(QStringLiteral("lib/quorrel/plugins"));

    // Clears any file named for the whole test run, since such a file would stand alone and hide
    // the sources under test.
    const ScopedEnvironment noOverride("QUORREL_REGISTRY", QByteArray());
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(user));
    // The folders are separated by colons, and the earlier one takes precedence.
    const ScopedEnvironment configDirs("XDG_CONFIG_DIRS",
                                       QFile::encodeName(machine1 + u':' + machine2));
    const auto value =
        QueryRegistryValue(RegistrySourcesFor(program), HKEY_CURRENT_USER,
                           QString::fromLatin1(SusiePluginKey), QStringLiteral("Path"));
    if (!c.expected) {
        EXPECT_FALSE(value.has_value()) << value.value_or(QByteArray()).toStdString();
        return;
    }
    QByteArray expected(c.expected);
    // Only the last source needs this: its answer is a path inside the temporary folder, which the
    // table cannot know.
    expected.replace("BUNDLED", QFile::encodeName(program + QStringLiteral("/plugins")));
    // An optional without a value equals no byte array, not even an empty one, so the case with
    // the empty user value also proves that the value was found.
    EXPECT_EQ(value, expected);
}

// A source is passed over only when it lacks the value: a record with other keys lets the next one
// answer, while an empty value ends the search although a machine-wide path exists. The bundled
// folder is present in all cases but the last, so the first four also show that it never wins over
// a record.
INSTANTIATE_TEST_SUITE_P(
    Sources, RegistrySourcesOrder,
    ::testing::Values(SourcesCase{"UserRecordFirst", "/user", "/machine", nullptr, true, "/user"},
                      SourcesCase{"UserEmptyValueStillWins", "", "/machine", nullptr, true, ""},
                      SourcesCase{"MachineWideNext", "-", "/machine", "/second", true, "/machine"},
                      SourcesCase{"MachineWideInOrder", nullptr, "-", "/second", true, "/second"},
                      SourcesCase{"BundledFolderLast", "-", "-", nullptr, true, "BUNDLED"},
                      SourcesCase{"NoneOfThem", "-", nullptr, nullptr, false, nullptr}),
    CaseName());

TEST(RegistrySources, BundledFolderAnswersOnlyForThePluginFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("plugins"))));
    const ScopedEnvironment noOverride("QUORREL_REGISTRY", QByteArray());
    // Both variables name a folder that does not exist, so no record can be found and any answer
    // has to come from the bundled folder.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("none")));
    const ScopedEnvironment configDirs("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("none")));
    const RegistrySources sources = RegistrySourcesFor(dir.path());
    const QString key = QString::fromLatin1(SusiePluginKey);
    EXPECT_TRUE(QueryRegistryValue(sources, HKEY_CURRENT_USER, key.toLower(), "PATH"))
        << "key and value names ignore letter case";
    // This and the next two queries change one part each: the value name, the key and the root.
    // The bundled folder must not answer for any of them.
    EXPECT_FALSE(QueryRegistryValue(sources, HKEY_CURRENT_USER, key, "Other"));
    EXPECT_FALSE(QueryRegistryValue(sources, HKEY_CURRENT_USER, "Software\\Other", "Path"));
    EXPECT_FALSE(QueryRegistryValue(sources, 0x80000002u, key, "Path"));
}

struct BaseFolderCase {
    const char* name;
    const char* configHome;    // value of XDG_CONFIG_HOME; null: unset
    const char* configDirs;    // value of XDG_CONFIG_DIRS; null: unset
    const char* expectedFiles; // "|"-separated, HOME standing for the home folder
};

class RegistryBaseFolders : public ::testing::TestWithParam<BaseFolderCase> {};

TEST_P(RegistryBaseFolders, FollowTheBaseDirectoryRules) {
    const BaseFolderCase& c = GetParam();
    QTemporaryDir home;
    // The default for the user's folder is built from HOME, so it is pointed at a temporary
    // folder, whose path then replaces the word HOME in the expected text.
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment noOverride("QUORREL_REGISTRY", QByteArray());
    // An unset variable is passed on as an empty one, which the base directory rules treat the
    // same way.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome ? c.configHome : "");
    const ScopedEnvironment configDirs("XDG_CONFIG_DIRS", c.configDirs ? c.configDirs : "");
    QString expected = QString::fromLatin1(c.expectedFiles);
    expected.replace(QStringLiteral("HOME"), home.path());
    // Joining the list compares the number, order and spelling of the paths in one go. The program
    // folder /p plays no part in it.
    EXPECT_EQ(RegistrySourcesFor(QStringLiteral("/p")).files.join(u'|'), expected);
}

// In "/a:/b/" the closing slash must not be doubled in the path. In "rel::/b" the relative entry
// and the empty one between the colons both drop out, leaving /b alone. The relative "cfg" counts
// as unset, so the user's folder falls back to the one under HOME.
INSTANTIATE_TEST_SUITE_P(
    Variables, RegistryBaseFolders,
    ::testing::Values(
        BaseFolderCase{"Defaults", nullptr, nullptr,
                       "HOME/.config/Quorrel/registry.ini|/etc/xdg/Quorrel/registry.ini"},
        BaseFolderCase{"Set", "/cfg", "/a:/b/",
                       "/cfg/Quorrel/registry.ini|/a/Quorrel/registry.ini|/b/Quorrel/registry.ini"},
        BaseFolderCase{"RelativeEntriesIgnored", "cfg", "rel::/b",
                       "HOME/.config/Quorrel/registry.ini|/b/Quorrel/registry.ini"}),
    CaseName());

} // namespace
