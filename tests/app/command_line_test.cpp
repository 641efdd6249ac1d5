// The command line: "/d" as an argument of its own is the debug switch, every other argument
// is the picture's path as it was given.
#include "app/command_line.h"
#include "platform/system/text_codec.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// One command line and what it must be read as; path is the whole text left over once the switch
// is taken out.
struct CommandCase {
    const char* name;
    std::vector<const char*> arguments;
    bool debug;
    const char* path;
};

class CommandLines : public ::testing::TestWithParam<CommandCase> {};

// The arguments reach the parser as a list, not as one joined text, so blanks and quotes inside an
// argument are its own characters.
TEST_P(CommandLines, DebugSwitchOnlyAsAnArgumentOfItsOwn) {
    const CommandCase& c = GetParam();
    QStringList arguments;
    for (const char* argument : c.arguments)
        arguments << QString::fromUtf8(argument);
    const CommandLine parsed = ParseCommandLine(arguments);
    EXPECT_EQ(parsed.debug, c.debug);
    EXPECT_EQ(parsed.path, QString::fromUtf8(c.path));
}

// The switch counts in either case but only as a whole argument: "/d" then "/data/pic.png" gives
// debug and the path "/data/pic.png", while "/d/D" and " /d" stay paths. Two paths are joined by
// one blank, as "a.png b.png".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    ::testing::Values(
        CommandCase{"NoArguments", {}, false, ""},
        CommandCase{"BlanksAndQuotesStay", {" \"a b.png\" "}, false, " \"a b.png\" "},
        CommandCase{"CapitalsBeforeThePath", {"/D", "/tmp/pic.png"}, true, "/tmp/pic.png"},
        CommandCase{"AfterThePath", {"pic.png", "/d"}, true, "pic.png"},
        CommandCase{"SwitchAlone", {"/d"}, true, ""},
        CommandCase{"CapitalSwitchAlone", {"/D"}, true, ""},
        CommandCase{"FolderBeginningWithD",
                    {"/home/david/Downloads/pic.png"},
                    false,
                    "/home/david/Downloads/pic.png"},
        CommandCase{"DataFolderWithTheSwitch", {"/d", "/data/pic.png"}, true, "/data/pic.png"},
        CommandCase{"SwitchInsideAnArgument", {"/d/D"}, false, "/d/D"},
        CommandCase{"SwitchWithBlanksIsAPath", {" /d"}, false, " /d"},
        CommandCase{"TwoPathsStayOneText", {"a.png", "b.png"}, false, "a.png b.png"}),
    CaseName());

// Each argument keeps the bytes the system gave, those of a name in no code set included.
TEST(ProgramArguments, KeepTheBytesOfEachArgument) {
    // The bytes ff and fe never occur in valid UTF-8, so this name comes back whole only if the
    // decoding can be undone.
    QByteArray program = "Quorrel", name = "/tmp/bad\xff\xfe.png", debug = "/D";
    char* argv[] = {program.data(), name.data(), debug.data(), nullptr};
    const QStringList arguments = ProgramArguments(3, argv);
    // Three entries give two arguments because the program's own name is dropped. It stops here on
    // failure, since arguments[0] is read next.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(ToSystemText(arguments[0]), name);
    const CommandLine parsed = ParseCommandLine(arguments);
    EXPECT_TRUE(parsed.debug);
    EXPECT_EQ(ToSystemText(parsed.path), name);
}

} // namespace
