#include "app/plugin_place.h"

#include "support/case_name.h"
#include "support/scoped_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ScopedEnvironment;

namespace {

struct PlaceCase {
    const char* name;
    std::int16_t pluginPlace;
    bool recorded; // the registry stand-in records a folder
    const char* expected;
};

class PluginPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// One decision for start-up, the options dialog and quorrel-print: PluginPlace 0 takes the
// recorded folder (or nothing), every other value the settings file's PluginPath.
TEST_P(PluginPlaceTest, DecidesTheFolderByPluginPlace) {
    const PlaceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("registry.ini"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Without a record the file still exists but is empty, so the lookup finds a registry with no
    // entry.
    if (c.recorded)
        file.write("[Software\\Holvardi\\Susie\\Plug-in]\nPath=/recorded\n");
    // Closing flushes the buffered text; the lookup reads the file by its path.
    file.close();
    const ScopedEnvironment registry("QUORREL_REGISTRY", QFile::encodeName(record));

    EXPECT_EQ(PluginFolderOf(c.pluginPlace, QStringLiteral("/chosen")),
              QString::fromUtf8(c.expected));
    // The record is reported whatever PluginPlace says: with 7 the folder is "/chosen", yet this
    // still gives "/recorded".
    EXPECT_EQ(RecordedPluginFolder(), c.recorded ? QStringLiteral("/recorded") : QString());
}

INSTANTIATE_TEST_SUITE_P(Places, PluginPlaceTest,
                         ::testing::Values(PlaceCase{"RecordedFolder", 0, true, "/recorded"},
                                           PlaceCase{"NothingRecorded", 0, false, ""},
                                           PlaceCase{"ChosenFolder", 1, true, "/chosen"},
                                           PlaceCase{"AnyOtherValue", 7, true, "/chosen"},
                                           PlaceCase{"NegativeValue", -1, false, "/chosen"}),
                         CaseName());

} // namespace
