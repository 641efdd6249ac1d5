#include "support/private_cupsd.h"
#include "support/bounded_wait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstring>
#include <cups/cups.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace quorrel::test {
namespace {

QString FindTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

// Whether something accepts connections on the local socket file.
bool Accepts(const QString& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray PrimaryGroupName() {
    const group* g = getgrgid(getgid());
    return g ? QByteArray(g->gr_name) : QByteArray("root");
}

} // namespace

PrivateCupsd::PrivateCupsd() = default;

PrivateCupsd::~PrivateCupsd() {
    Stop();
}

bool PrivateCupsd::Start() {
    const QString cupsd = FindTool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd not found");
        return false;
    }
    const QString root = m_dir.path();
    for (const char* folder :
         {"spool", "spool/tmp", "cache", "state", "log", "ppd", "out", "bin/filter"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    // The scheduler's programs are the system's, except for the filters: one that hands a
    // document to the device unchanged, as a printer that takes PDF itself needs, and the
    // system's PDF filter.
    for (const char* folder : {"daemon", "backend", "notifier", "cgi-bin"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1StringView(folder),
                    root + QStringLiteral("/bin/") + QLatin1StringView(folder));
    // The system's PDF filter too, for queues that take PDF through it as a real PDF printer's
    // queue does (it turns, fits and numbers pages as the job asks).
    if (QFile::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf")))
        QFile::link(QStringLiteral("/usr/lib/cups/filter/pdftopdf"),
                    root + QStringLiteral("/bin/filter/pdftopdf"));
    // And one that fails every job with a message, as a broken driver does.
    const std::pair<const char*, QByteArray> filters[] = {
        {"passthrough", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n"},
        {"failing",
         "#!/bin/sh\necho 'ERROR: " + FailingFilterMessage().toUtf8() + "' >&2\nexit 1\n"},
    };
    for (const auto& [name, script] : filters) {
        const QString path = root + QStringLiteral("/bin/filter/") + QLatin1StringView(name);
        if (!WriteFile(path, script) ||
            !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther)) {
            m_error = QStringLiteral("cannot write the filter");
            return false;
        }
    }
    // Run as root, the scheduler runs its filters and writes files under its own account: the
    // queues' output folder is open to it.
    QFile::setPermissions(root + QStringLiteral("/out"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::WriteOther |
                              QFileDevice::ExeOther);
    // The scheduler listens on a socket file of its own, so schedulers of tests that run at the
    // same time never meet; a socket's path is short (sun_path).
    m_socket = root + QStringLiteral("/cupsd.sock");
    if (QFile::encodeName(m_socket).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        m_error = QStringLiteral("the temporary folder's path is too long for a socket: ") + root;
        return false;
    }
    const QByteArray r = root.toUtf8();
    const QByteArray conf = "Listen " + QFile::encodeName(m_socket) +
                            "\n"
                            "ServerName 127.0.0.1\n"
                            "LogLevel warn\n"
                            "Browsing No\n"
                            "WebInterface No\n"
                            "DefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                            "  </Limit>\n</Policy>\n";
    // Run as the calling user (root in CI): filters and the file device need no other account.
    const QByteArray user =
        getuid() == 0 ? QByteArray() : QByteArray("User ") + QByteArray::number(getuid()) + "\n";
    const QByteArray files = "FileDevice Yes\n"
                             "ServerRoot " +
                             r +
                             "\n"
                             "RequestRoot " +
                             r +
                             "/spool\n"
                             "TempDir " +
                             r +
                             "/spool/tmp\n"
                             "CacheDir " +
                             r +
                             "/cache\n"
                             "StateDir " +
                             r +
                             "/state\n"
                             "AccessLog " +
                             r +
                             "/log/access_log\n"
                             "ErrorLog " +
                             r +
                             "/log/error_log\n"
                             "PageLog " +
                             r +
                             "/log/page_log\n"
                             "ServerBin " +
                             r +
                             "/bin\n"
                             "DataDir /usr/share/cups\n"
                             "DocumentRoot /usr/share/cups/doc-root\n"
                             "SystemGroup " +
                             PrimaryGroupName() + "\n" + user;
    if (!WriteFile(root + QStringLiteral("/cupsd.conf"), conf) ||
        !WriteFile(root + QStringLiteral("/cups-files.conf"), files)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler ends with the test process, also when that crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                            root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                            root + QStringLiteral("/cups-files.conf")});
    if (!m_process.waitForStarted(30000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Wait until the scheduler listens (it comes up well within a second); give up when it
    // has ended.
    for (int i = 0; i < 300; ++i) {
        if (Accepts(m_socket))
            return true;
        if (m_process.waitForFinished(20)) {
            m_error = QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
    }
    m_error = QStringLiteral("cupsd does not listen");
    Stop();
    return false;
}

void PrivateCupsd::Pause() {
    if (running())
        ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void PrivateCupsd::Resume() {
    if (running())
        ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

void PrivateCupsd::Stop() {
    // A paused scheduler is let go on first, so that it can end.
    Resume();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    FinishWithin(m_process, 5000);
}

QString PrivateCupsd::FailingFilterMessage() {
    return QStringLiteral("the test driver refuses every job");
}

QString PrivateCupsd::server() const {
    return m_socket;
}

void PrivateCupsd::UseAsServer() const {
    const QByteArray name = server().toUtf8();
    qputenv("CUPS_SERVER", name);
    cupsSetServer(name.constData());
}

QString PrivateCupsd::NoServer() {
    return QStringLiteral("/dev/null/no-cupsd.sock");
}

void PrivateCupsd::UseNoServer() {
    // A socket file below a file, which nothing can ever create: connections fail at once.
    const QByteArray name = NoServer().toUtf8();
    qputenv("CUPS_SERVER", name);
    cupsSetServer(name.constData());
}

bool PrivateCupsd::AddQueue(const QString& name, const QString& ppdFile) {
    return Admin({QStringLiteral("-p"), name, QStringLiteral("-v"),
                  QStringLiteral("file://") + OutputFile(name), QStringLiteral("-P"), ppdFile,
                  QStringLiteral("-E")});
}

bool PrivateCupsd::RemoveQueue(const QString& name) {
    return Admin({QStringLiteral("-x"), name});
}

bool PrivateCupsd::SetDefault(const QString& name) {
    return Admin({QStringLiteral("-d"), name});
}

QString PrivateCupsd::OutputFile(const QString& name) const {
    return m_dir.path() + QStringLiteral("/out/") + name + QStringLiteral(".out");
}

bool PrivateCupsd::Admin(const QStringList& arguments) {
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    lpadmin.start(FindTool(QStringLiteral("lpadmin")),
                  QStringList{QStringLiteral("-h"), server()} + arguments);
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitStatus() != QProcess::NormalExit ||
        lpadmin.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(lpadmin.readAll());
        return false;
    }
    return true;
}

} // namespace quorrel::test
