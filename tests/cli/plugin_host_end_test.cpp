// quorrel-print ended by a signal while a plug-in decodes (and has started a child of its own):
// the plug-in host and everything it started end with it.
#include "print_program.h"

#include "support/bounded_wait.h"
#include "support/case_name.h"
#include "support/process_table.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quorrel::test {
namespace {

struct Ending {
    const char* name;
    int signal;
};

class ProgramEndedDuringADecode : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEndedDuringADecode, LeavesNoHostAndNoProcessOfIt) {
    const PrintProgram program;
    ASSERT_TRUE(QDir(program.folder()).mkdir(QStringLiteral("hanging")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FORKING_HANG_PLUGIN),
                            program.file(QStringLiteral("hanging/hang.spi"))));
    program.writeSettings("PluginPlace=1\r\nPluginPath=" +
                          program.file(QStringLiteral("hanging")).toUtf8());
    // The plug-in overwrites the picture with its process number and its child's.
    const QString picture = program.file(QStringLiteral("picture.pic"));
    QFile(picture).open(QIODevice::WriteOnly);

    QProcess print;
    program.Begin(print,
                  {QStringLiteral("--output"), program.file(QStringLiteral("out.pdf")), picture});
    ASSERT_TRUE(print.waitForStarted());
    const auto named = [&] {
        QFile in(picture);
        return in.open(QIODevice::ReadOnly) && in.readAll().endsWith('\n');
    };
    for (int i = 0; i < 500 && !named() && print.state() == QProcess::Running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(named()) << "the plug-in never started decoding";
    const QString host = program.file(QStringLiteral("quorrel-plugin-host"));
    const std::vector<pid_t> running = LivingProcessesOf(host);
    // The host, its guard and the plug-in's child (and the host of the catalogue's scan, when
    // it has not quite ended yet).
    EXPECT_GE(running.size(), 3u);

    kill(static_cast<pid_t>(print.processId()), GetParam().signal);
    EXPECT_TRUE(print.waitForFinished(KilledProcessLimitMs));
    EXPECT_TRUE(AllEndWithin(running, 2000));
    const std::vector<pid_t> left = LivingProcessesOf(host);
    EXPECT_TRUE(left.empty());
    for (pid_t pid : left) // so that a failure leaves nothing running either
        kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndedDuringADecode,
                         ::testing::Values(Ending{"Kill", SIGKILL}, Ending{"Term", SIGTERM}),
                         CaseName());

} // namespace
} // namespace quorrel::test
