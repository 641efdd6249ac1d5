/*
 * Runs the start-up in separate processes that share a temporary program folder, since an instance
 * lock and a signal's effect can only be seen from outside a process. Each test writes the
 * settings first, starts a probe and follows it through the lines it prints. The wait for
 * "started" or for a box's line fixes the order: only then is a second probe started or a signal
 * sent. Exit state and settings file are examined afterwards.
 */
#include "support/bounded_wait.h"
#include "support/case_name.h"
#include "support/program_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using quorrel::test::CaseName;
using quorrel::test::ProgramFolder;

namespace {

// One start of the program in a process of its own (see instance_probe.cpp).
struct Probe {
    // The executable path must come first, as the probe takes its options from the arguments after
    // it. Standard error is forwarded to the test's own, which keeps the lines read here free of
    // diagnostics.
    explicit Probe(const QString& executablePath, bool stay, bool realBoxes = false) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{executablePath};
        if (stay)
            args << QStringLiteral("--stay");
        if (realBoxes)
            args << QStringLiteral("--real-boxes");
        process.start(QStringLiteral(INSTANCE_PROBE), args);
    }
    // A probe started with --stay does not end by itself, so it is ended here even when a failed
    // ASSERT leaves the test early.
    ~Probe() { quorrel::test::KillAndWait(process); }
    // Waits for the first output line ("started" or "refused").
    QString firstLine() {
        // Output may arrive in pieces, so the wait goes on until a whole line is there. If the
        // probe ends or is silent for 20 seconds, the result is whatever was read, possibly empty,
        // and the caller's comparison fails.
        while (!process.canReadLine() && process.waitForReadyRead(20000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // Waits for a line that starts with the given text; false when the probe ends first.
    bool waitForLine(const QString& start) {
        // Lines before the match, and the match itself, are used up, so a later rest() returns
        // only what follows. Silence for 20 seconds also gives false.
        for (;;) {
            while (!process.canReadLine())
                if (!process.waitForReadyRead(20000))
                    return false;
            if (QString::fromUtf8(process.readLine()).startsWith(start))
                return true;
        }
    }
    // Gives up after 20 seconds and then returns the output so far, so a caller that needs the
    // process to have ended must check its state.
    QString rest() {
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAll());
    }
    QProcess process;
};

} // namespace

TEST(SingleInstance, RefusedWhenNotDupRunIsOne) {
    ProgramFolder folder;
    folder.writeSettings("NotDupRun=1");
    Probe first(folder.executablePath(), true);
    ASSERT_EQ(first.firstLine(), "started");
    // Read after the first instance is up, so that anything its start does to the file is not
    // blamed on the second.
    const QByteArray before = folder.read("Quorrel.ini");

    Probe second(folder.executablePath(), false);
    EXPECT_EQ(second.firstLine(), "refused");
    EXPECT_TRUE(second.rest().contains(QStringLiteral("message: すでに起動していますよ！")));
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_EQ(folder.read("Quorrel.ini"), before) << "a refused start saves nothing";
    EXPECT_EQ(first.process.state(), QProcess::Running) << "the other instance is left alone";
}

TEST(SingleInstance, OtherValuesRefuseNothing) {
    ProgramFolder folder;
    // Only the value 1 asks for a refusal. The first probe stays, so the second really does meet a
    // running instance.
    folder.writeSettings("NotDupRun=2");
    Probe first(folder.executablePath(), true);
    ASSERT_EQ(first.firstLine(), "started");
    Probe second(folder.executablePath(), false);
    EXPECT_EQ(second.firstLine(), "started");
}

TEST(SingleInstance, ALockLeftByAKilledProcessDoesNotBlock) {
    ProgramFolder folder;
    folder.writeSettings("NotDupRun=1");
    {
        Probe crashed(folder.executablePath(), true);
        ASSERT_EQ(crashed.firstLine(), "started");
        ::kill(static_cast<pid_t>(crashed.process.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the probe has no chance to release its lock. The wait also
        // reaps it; until then its process id would still exist.
        crashed.process.waitForFinished();
    }
    Probe next(folder.executablePath(), false);
    EXPECT_EQ(next.firstLine(), "started");
}

TEST(SingleInstance, TerminationSignalsCloseTheWindowLikeTheCloseBox) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ProgramFolder folder;
        folder.writeSettings("Center=1\r\nXpos=1500");
        Probe running(folder.executablePath(), true);
        ASSERT_EQ(running.firstLine(), "started");
        ::kill(static_cast<pid_t>(running.process.processId()), sig);
        // The probe prints "closed" only after its run has returned, which a process killed by the
        // signal's default action would never reach.
        EXPECT_TRUE(running.rest().contains("closed")) << "signal " << sig;
        EXPECT_EQ(running.process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(folder.read("Quorrel.ini").startsWith(";")) << "settings rewritten";
    }
}

// A termination signal ends the program in every state, once: while a refused second start
// shows its box (nothing is written), and while the start-up's error report is up (the
// shutdown writes the settings, and the program does not go on to open its window).
enum class BoxUp { Refused, ErrorReport };

// Pairs the box that is open when the signal arrives with the signal sent.
struct SignalCase {
    const char* name;
    BoxUp box;
    int signal;
};

class SignalDuringStartUp : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringStartUp, EndsTheProgram) {
    const SignalCase& c = GetParam();
    ProgramFolder folder;
    // A file that any rewrite changes: the extra key is dropped by every save.
    folder.writeSettings(c.box == BoxUp::Refused ? "NotDupRun=1\r\nExtra=kept"
                                                 : "Center=3\r\nKeepRatio=1\r\nExtra=kept");
    // Needed only for the refused case, but declared out here so that the first instance keeps its
    // lock until the test ends.
    std::unique_ptr<Probe> first;
    if (c.box == BoxUp::Refused) {
        first = std::make_unique<Probe>(folder.executablePath(), true);
        ASSERT_EQ(first->firstLine(), "started");
    }
    const QByteArray before = folder.read("Quorrel.ini");

    // Real boxes are needed, as scripted ones return at once and leave no moment in which a signal
    // could meet an open box.
    Probe probe(folder.executablePath(), true, true);
    ASSERT_TRUE(probe.waitForLine(c.box == BoxUp::Refused ? QStringLiteral("box: すでに")
                                                          : QStringLiteral("box: エラーです。")));
    ::kill(static_cast<pid_t>(probe.process.processId()), c.signal);
    const QString rest = probe.rest();
    // Checked before the exit status and code, which mean something only once the process has
    // ended.
    ASSERT_EQ(probe.process.state(), QProcess::NotRunning) << "the program goes on";
    EXPECT_EQ(probe.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.process.exitCode(), 0);
    EXPECT_FALSE(rest.contains(QStringLiteral("closed"))) << "the window was never opened";
    const QByteArray after = folder.read("Quorrel.ini");
    if (c.box == BoxUp::Refused) {
        EXPECT_EQ(after, before) << "a refused start writes nothing";
        EXPECT_EQ(first->process.state(), QProcess::Running);
    } else {
        EXPECT_FALSE(after.contains("Extra=")) << "the shutdown wrote the settings";
        // The line breaks on both sides make this match the whole entry, so the valid setting has
        // come through the save unchanged.
        EXPECT_TRUE(after.contains("\r\nKeepRatio=1\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, SignalDuringStartUp,
    ::testing::Values(SignalCase{"RefusedTerm", BoxUp::Refused, SIGTERM},
                      SignalCase{"RefusedInt", BoxUp::Refused, SIGINT},
                      SignalCase{"RefusedHup", BoxUp::Refused, SIGHUP},
                      SignalCase{"ErrorReportTerm", BoxUp::ErrorReport, SIGTERM},
                      SignalCase{"ErrorReportInt", BoxUp::ErrorReport, SIGINT},
                      SignalCase{"ErrorReportHup", BoxUp::ErrorReport, SIGHUP}),
    CaseName());
