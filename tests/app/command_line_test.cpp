// The command line: the debug switch is cut out of the text, the rest is the picture's path.
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace quorrel;

namespace {

struct CommandCase {
    const char* name;
    const char* text;
    bool debug;
    const char* path;
};

class CommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, DebugSwitchIsCutOut) {
    const CommandCase& c = GetParam();
    const CommandLine parsed = ParseCommandLine(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.debug, c.debug);
    EXPECT_EQ(parsed.path, QString::fromUtf8(c.path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    ::testing::Values(
        CommandCase{"NoSwitchKeepsBlanksAndQuotes", " \"a b.png\" ", false, " \"a b.png\" "},
        CommandCase{"CapitalsAndBlank", "/D /tmp/pic.png", true, "/tmp/pic.png"},
        CommandCase{"AfterThePath", "pic.png /d", true, "pic.png"},
        CommandCase{"SwitchAlone", "/d", true, ""},
        CommandCase{"InsideAPath", "/home/me/docs/pic.png", true, "/home/meocs/pic.png"},
        CommandCase{"SeveralTimes", "/d/D x", true, "x"},
        CommandCase{"TwoPathsStayOneText", "a.png b.png", false, "a.png b.png"}),
    [](const ::testing::TestParamInfo<CommandCase>& row) { return std::string(row.param.name); });

} // namespace
