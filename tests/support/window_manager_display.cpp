#include "support/window_manager_display.h"
#include "support/bounded_wait.h"

#include <QFile>

namespace quorrel::test {
namespace {

// How long the display, the window manager or a window may take to come up on a busy
// machine. A limit on a hang, not a measure of speed.
constexpr int StartLimitMs = 30000;

// Waits for a condition, asking again every few milliseconds.
template <typename F> bool WaitFor(F condition) {
    return WaitUntil(condition, StartLimitMs);
}

} // namespace

WindowManagerDisplay::~WindowManagerDisplay() {
    if (m_manager.state() != QProcess::NotRunning) {
        m_manager.terminate();
        FinishWithin(m_manager, 10000);
    }
}

QProcessEnvironment WindowManagerDisplay::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_screen.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Under AddressSanitizer, strict string checks flag the X keyboard library's strndup of
    // a name that is not NUL-terminated within its length, which strndup allows: the
    // programs on this display run with the ordinary checks.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QString(asan).replace(QStringLiteral("strict_string_checks=1"),
                                         QStringLiteral("strict_string_checks=0")));
    return env;
}

bool WindowManagerDisplay::Start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!m_screen.running()) {
        m_error = QStringLiteral("Xvfb does not start or names no display");
        return false;
    }

    // On a busy machine openbox now and then ends or hangs before it manages the display; it
    // is started once more before the display is given up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (StartManager())
            return true;
        if (m_manager.state() != QProcess::NotRunning) {
            m_manager.kill();
            FinishWithin(m_manager, 10000);
        }
    }
    return false;
}

bool WindowManagerDisplay::StartManager() {
    m_manager.setProcessEnvironment(Environment());
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    // openbox announces itself on the root window (_NET_SUPPORTING_WM_CHECK) early in its
    // start, and a window mapped between then and the end of its start is never mapped at all
    // (on Debian 13, every time). It runs its start-up command once it manages the
    // display: that command leaves a file, which is waited for.
    const QString ready = m_dir.filePath(QStringLiteral("openbox-ready"));
    QFile::remove(ready);
    m_manager.start(QStringLiteral("openbox"),
                    {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                     QStringLiteral("touch '%1'").arg(ready)});
    if (!m_manager.waitForStarted()) {
        m_error = QStringLiteral("openbox does not start: ") + m_manager.errorString();
        return false;
    }
    const bool managed =
        WaitFor([&] { return QFile::exists(ready) || m_manager.state() == QProcess::NotRunning; });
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
    FinishWithin(tool, StartLimitMs);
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
