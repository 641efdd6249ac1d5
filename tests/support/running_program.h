#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace quorrel::test {

// A program of ours started as its own process, for tests that meet it as a user does.
class RunningProgram {
  public:
    RunningProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return m_started; }
    // Waits until ready() holds; false when the program ended first or never got there.
    bool waitUntil(const std::function<bool()>& ready);
    // Ends the program as a desktop session does (SIGTERM) and waits for it; its exit code,
    // or -1 when it did not end normally or had to be killed.
    int terminate();
    // What it wrote on its standard output and error so far.
    QString output();

  private:
    QProcess m_process;
    bool m_started = false;
    QByteArray m_output;
};

// The environment of a program started by a test: only what it needs, never the caller's home
// or display; the sanitizers' settings and the test environment's QT_NO_XDG_DESKTOP_PORTAL
// pass through. Its runtime folder, home/runtime, is made here, the user's alone (0700)
// whatever the umask, as Qt asks of it.
QProcessEnvironment ProgramEnvironment(const QString& home);

} // namespace quorrel::test
