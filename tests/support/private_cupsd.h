#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quorrel::test {

// A CUPS scheduler of the test's own: cupsd on 127.0.0.1 at a free port, with its
// configuration, spool, cache, state and log folders in a temporary folder, and queues that
// print into files there. Stopped when destroyed.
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
    QString error() const { return m_error; }

    // "127.0.0.1:port".
    QString server() const;
    // Makes libcups (and so QtPrintSupport) in this process talk to this scheduler.
    void UseAsServer() const;
    // Makes libcups talk to an address where no scheduler answers.
    static void UseNoServer();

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
    int m_port = 0;
    QString m_error;
};

} // namespace quorrel::test
