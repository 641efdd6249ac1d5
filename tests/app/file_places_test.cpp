/*
 * Checks which folders receive the settings file, the legacy settings file and the log. The first
 * table hands ProgramFilesOf the answer to whether the program may write beside its executable,
 * and so tests the naming of paths alone. The second sets up real temporary folders and lets
 * DecideProgramFiles find that answer itself. The environment variables are replaced before either
 * call, because the user's folders are derived from them.
 */
#include "app/file_places.h"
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

struct FilesCase {
    const char* name;
    const char* executable;
    bool beside;              // the program may write beside its executable
    const char* configHome;   // XDG_CONFIG_HOME; null: unset
    const char* stateHome;    // XDG_STATE_HOME; null: unset
    const char* settingsFile; // HOME stands for the home folder
    const char* legacyFile;
    const char* logFolder;
};

class ProgramFilesRule : public ::testing::TestWithParam<FilesCase> {};

TEST_P(ProgramFilesRule, BesideTheExecutableOnlyWhenItsFolderIsWritable) {
    // The flag beside goes straight into the rule, so a row needs no folder with matching rights.
    const FilesCase& c = GetParam();
    QTemporaryDir home;
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    // Both variables are taken over in every row, also where the row holds null, so that a value
    // from the session running the tests cannot decide the result.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome ? c.configHome : "");
    const ScopedEnvironment stateHome("XDG_STATE_HOME", c.stateHome ? c.stateHome : "");
    // The home folder's name is new in each run, so the rows write HOME for it; a path without
    // that word, such as "/cfg/Quorrel/Quorrel.ini", passes unchanged.
    auto expand = [&home](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("HOME"), home.path());
    };
    const ProgramFiles files = ProgramFilesOf(QString::fromUtf8(c.executable), c.beside);
    // The program folder ends in a slash and is the same in every row, even when the files go
    // elsewhere.
    EXPECT_EQ(files.programFolder, QStringLiteral("/opt/prog/"));
    EXPECT_EQ(files.settingsFile, expand(c.settingsFile));
    EXPECT_EQ(files.legacySettingsFile(), expand(c.legacyFile));
    EXPECT_EQ(files.logFolder, expand(c.logFolder));
}

// Beside the executable the settings file takes the executable's name with only the last suffix
// replaced: "Photo.Print.bin" gives "Photo.Print.ini". The legacy name stays "setting.ini"
// throughout. The first row sets both variables to show that they have no say there, and the last
// shows that relative values fall back to the defaults under the home folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFilesRule,
    ::testing::Values(FilesCase{"PortableFolder", "/opt/prog/Quorrel", true, "/cfg", "/state",
                                "/opt/prog/Quorrel.ini", "/opt/prog/setting.ini", "/opt/prog/"},
                      FilesCase{"RenamedPortableExecutable", "/opt/prog/Photo.Print.bin", true,
                                nullptr, nullptr, "/opt/prog/Photo.Print.ini",
                                "/opt/prog/setting.ini", "/opt/prog/"},
                      FilesCase{"ProtectedFolderUsesTheUsersFolders", "/opt/prog/Quorrel", false,
                                "/cfg", "/state", "/cfg/Quorrel/Quorrel.ini",
                                "/cfg/Quorrel/setting.ini", "/state/Quorrel/"},
                      FilesCase{"ProtectedFolderDefaults", "/opt/prog/Quorrel", false, nullptr,
                                nullptr, "HOME/.config/Quorrel/Quorrel.ini",
                                "HOME/.config/Quorrel/setting.ini", "HOME/.local/state/Quorrel/"},
                      FilesCase{"RelativeVariablesIgnored", "/opt/prog/Quorrel", false, "cfg",
                                "state", "HOME/.config/Quorrel/Quorrel.ini",
                                "HOME/.config/Quorrel/setting.ini", "HOME/.local/state/Quorrel/"}),
    CaseName());

struct PortableCase {
    const char* name;
    bool marked;       // the folder holds the file "portable"
    bool settingsFile; // the folder holds a settings file (the user's to write)
    bool beside;       // settings and log beside the executable
};

class PortableMark : public ::testing::TestWithParam<PortableCase> {};

// Only a program folder marked portable is written to; any other, however writable (an
// installed program run by root, a settings file put there), sends the files to the user's.
TEST_P(PortableMark, AloneKeepsTheFilesBesideTheExecutable) {
    const PortableCase& c = GetParam();
    // One folder plays the program's and the other the user's, so the resulting path tells which
    // was chosen. They are declared before the variable and therefore outlive its replacement.
    QTemporaryDir dir, user;
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(user.path()));
    // Opening for writing is enough to create the file; it stays empty, so its presence alone has
    // to serve as the mark.
    if (c.marked) {
        QFile mark(dir.filePath(QStringLiteral("portable")));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    }
    if (c.settingsFile) {
        QFile stored(dir.filePath(QStringLiteral("Quorrel.ini")));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    }
    // No executable is created at this path; only the folder around it is set up.
    const ProgramFiles files = DecideProgramFiles(dir.filePath(QStringLiteral("Quorrel")));
    EXPECT_EQ(IsMarkedPortable(dir.path() + u'/'), c.marked);
    EXPECT_EQ(files.settingsFile, c.beside ? dir.filePath(QStringLiteral("Quorrel.ini"))
                                           : user.filePath(QStringLiteral("Quorrel/Quorrel.ini")));
    EXPECT_EQ(files.inUserFolders, !c.beside);
    // The log folder is compared only here, because this test does not set XDG_STATE_HOME and the
    // user's log folder would depend on the session.
    if (c.beside) {
        EXPECT_EQ(files.logFolder, dir.path() + u'/');
    }
}

// The rows form two pairs that differ only in the settings file, and the expected place is the
// same within each pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortableMark,
    ::testing::Values(PortableCase{"MarkedAndWritable", true, false, true},
                      PortableCase{"MarkedWithASettingsFile", true, true, true},
                      PortableCase{"WritableButNotMarked", false, false, false},
                      PortableCase{"ASettingsFileButNotMarked", false, true, false}),
    CaseName());

} // namespace
