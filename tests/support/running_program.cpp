/*
 * Runs a child process with merged output and builds the small environment it gets. The
 * constructor waits for the start, waitUntil polls a condition while the child runs, and terminate
 * ends it and reports how it went. Output drained along the way gathers in one buffer, which
 * output() returns whole.
 */
#include "support/running_program.h"
#include "support/bounded_wait.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace quorrel::test {

RunningProgram::RunningProgram(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
    m_started = m_process.waitForStarted(30000);
}

RunningProgram::~RunningProgram() {
    KillAndWait(m_process);
}

bool RunningProgram::waitUntil(const std::function<bool()>& ready) {
    // A guard against a program that hangs, not a measure of speed: a minute at most.
    for (int i = 0; i < 1200; ++i) {
        // Asked before the state, so a condition that already holds counts even when the program
        // has ended.
        if (ready())
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        // Serves as the pause between checks, cut short when the program ends; 1200 rounds of 50
        // ms make the minute.
        m_process.waitForFinished(50);
        m_output += m_process.readAll();
    }
    return ready();
}

int RunningProgram::terminate() {
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        // A program that does not end within a minute (a modal box left open) is killed.
        FinishWithin(m_process, 60000);
    }
    m_output += m_process.readAll();
    // Death by a signal counts as CrashExit, where the exit code means nothing; this includes a
    // program that SIGTERM ends because it does not handle it.
    if (m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

QString RunningProgram::output() {
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

QProcessEnvironment ProgramEnvironment(const QString& home) {
    const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    const QString runtime = home + QStringLiteral("/runtime");
    // mkpath makes the missing parents too, so home need not exist yet.
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // No print scheduler: the program falls back to its built-in PDF printer.
    env.insert(QStringLiteral("CUPS_SERVER"), home + QStringLiteral("/no-cups.sock"));
    for (const char* name :
         {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "QT_NO_XDG_DESKTOP_PORTAL"})
        if (caller.contains(QString::fromLatin1(name)))
            env.insert(QString::fromLatin1(name), caller.value(QString::fromLatin1(name)));
    return env;
}

} // namespace quorrel::test
