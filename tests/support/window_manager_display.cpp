#include "support/window_manager_display.h"

#include <QDeadlineTimer>
#include <QThread>

namespace quorrel::test {
namespace {

// How long the display, the window manager or a window may take to come up on a busy
// machine. A limit on a hang, not a measure of speed.
constexpr int StartLimitMs = 30000;

// Waits for a condition, asking again every few milliseconds.
template <typename F> bool WaitFor(F condition) {
    QDeadlineTimer deadline(StartLimitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

WindowManagerDisplay::~WindowManagerDisplay() {
    for (QProcess* p : {&m_manager, &m_server}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
}

QProcessEnvironment WindowManagerDisplay::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool WindowManagerDisplay::Start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // -displayfd 1: Xvfb picks a free display and writes its number to its standard output.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted()) {
        m_error = QStringLiteral("Xvfb does not start: ") + m_server.errorString();
        return false;
    }
    QString number;
    const bool announced = WaitFor([&] {
        m_server.waitForReadyRead(100);
        number += QString::fromLatin1(m_server.readAllStandardOutput());
        return number.contains(u'\n') || m_server.state() == QProcess::NotRunning;
    });
    if (!announced || number.trimmed().isEmpty()) {
        m_error = QStringLiteral("Xvfb names no display");
        return false;
    }
    m_display = u':' + number.trimmed();

    m_manager.setProcessEnvironment(Environment());
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_manager.waitForStarted()) {
        m_error = QStringLiteral("openbox does not start: ") + m_manager.errorString();
        return false;
    }
    // A window manager that follows the standard announces itself on the root window.
    const bool managed = WaitFor([&] {
        return Run(QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .contains(QStringLiteral("window id")) ||
               m_manager.state() == QProcess::NotRunning;
    });
    if (!managed || m_manager.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("openbox does not manage the display: ") +
                  QString::fromLocal8Bit(m_manager.readAll());
        return false;
    }
    return true;
}

QString WindowManagerDisplay::Run(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(StartLimitMs))
        tool.kill();
    tool.waitForFinished();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString WindowManagerDisplay::WaitForFrame(const QString& title) const {
    QString extents;
    WaitFor([&] {
        const QString out = Run(QStringLiteral("xprop"), {QStringLiteral("-name"), title,
                                                          QStringLiteral("_NET_FRAME_EXTENTS")});
        const qsizetype equals = out.indexOf(u'=');
        if (equals < 0)
            return false;
        extents = out.mid(equals + 1).trimmed();
        return true;
    });
    return extents;
}

} // namespace quorrel::test
