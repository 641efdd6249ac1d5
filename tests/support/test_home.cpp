/*
 * Creates a temporary home in the constructor and points HOME and the XDG variables into it; the
 * old values are not restored, so the object must outlive whatever uses them.
 */
#include "support/test_home.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace quorrel::test {

TestHome::TestHome() : m_dir(QDir::tempPath() + QStringLiteral("/quorrel-test-home-XXXXXX")) {
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "cannot make a home folder for the tests in %s\n",
                     qPrintable(QDir::tempPath()));
        // Going on would leave HOME at the user's own folder.
        std::exit(1);
    }
    const QString home = m_dir.path();
    const auto set = [&home](const char* name, const char* below) {
        const QString folder = home + QString::fromLatin1(below);
        // mkpath also makes missing parents: "/.local/share" creates .local first, while "" finds
        // the home already there.
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    };
    set("HOME", "");
    set("XDG_CONFIG_HOME", "/.config");
    set("XDG_CACHE_HOME", "/.cache");
    set("XDG_DATA_HOME", "/.local/share");
    set("XDG_STATE_HOME", "/.local/state");
    // Qt takes a runtime folder only when it is its owner's alone.
    set("XDG_RUNTIME_DIR", "/.runtime");
    QFile::setPermissions(home + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace quorrel::test
