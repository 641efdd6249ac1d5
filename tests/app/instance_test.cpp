#include "support/program_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

using quorrel::test::ProgramFolder;

namespace {

// One start of the program in a process of its own (see instance_probe.cpp).
struct Probe {
    explicit Probe(const QString& executablePath, bool stay) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{executablePath};
        if (stay)
            args << QStringLiteral("--stay");
        process.start(QStringLiteral(INSTANCE_PROBE), args);
    }
    ~Probe() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits for the first output line ("started" or "refused").
    QString firstLine() {
        while (!process.canReadLine() && process.waitForReadyRead(20000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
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
        EXPECT_TRUE(running.rest().contains("closed")) << "signal " << sig;
        EXPECT_EQ(running.process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(folder.read("Quorrel.ini").startsWith(";")) << "settings rewritten";
    }
}
