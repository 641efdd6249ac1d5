#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorrel::test {

// A CUPS scheduler of the test's own: cupsd listening on a socket file in a temporary folder,
// with its configuration, spool, cache, state and log folders there too, and queues that print
// into files there. Stopped when destroyed.
class PrivateCupsd {
  public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the scheduler; false (see error()) when it does not come up.
    bool Start();
    void Stop();
    bool running() const { return m_process.state() == QProcess::Running; }
    // Stops the scheduler's process where it stands (SIGSTOP), as a hung scheduler: its socket
    // still takes connections, nothing answers on them. Resume() lets it go on (SIGCONT).
    void Pause();
    void Resume();
    QString error() const { return m_error; }

    // The scheduler's socket file, as CUPS_SERVER and lpadmin -h name it.
    QString server() const;
    // Makes libcups (and so QtPrintSupport) in this process talk to this scheduler.
    void UseAsServer() const;
    // A server where no scheduler answers, ever: connections fail at once.
    static QString NoServer();
    // Makes libcups talk to NoServer().
    static void UseNoServer();

    // What the filter "failing" (of fixtures/printers/failing.ppd) says as it fails a job.
    static QString FailingFilterMessage();

    // A queue printing into a file of the temporary folder, driven by the given PPD file.
    bool AddQueue(const QString& name, const QString& ppdFile);
    bool RemoveQueue(const QString& name);
    bool SetDefault(const QString& name);
    // The file that a queue prints into.
    QString OutputFile(const QString& name) const;

  private:
    bool Admin(const QStringList& arguments);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QString m_error;
};

} // namespace quorrel::test
