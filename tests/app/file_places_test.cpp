#include "app/file_places.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;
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
    const FilesCase& c = GetParam();
    QTemporaryDir home;
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome ? c.configHome : "");
    const ScopedEnvironment stateHome("XDG_STATE_HOME", c.stateHome ? c.stateHome : "");
    auto expand = [&home](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("HOME"), home.path());
    };
    const ProgramFiles files = ProgramFilesOf(QString::fromUtf8(c.executable), c.beside);
    EXPECT_EQ(files.programFolder, QStringLiteral("/opt/prog/"));
    EXPECT_EQ(files.settingsFile, expand(c.settingsFile));
    EXPECT_EQ(files.legacySettingsFile(), expand(c.legacyFile));
    EXPECT_EQ(files.logFolder, expand(c.logFolder));
}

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
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProgramFiles, AWritableFolderOfTheUserKeepsTheFilesBesideTheExecutable) {
    QTemporaryDir dir;
    const ProgramFiles files = DecideProgramFiles(dir.filePath(QStringLiteral("Quorrel")));
    EXPECT_EQ(files.settingsFile, dir.filePath(QStringLiteral("Quorrel.ini")));
    EXPECT_EQ(files.logFolder, dir.path() + u'/');
}

} // namespace
