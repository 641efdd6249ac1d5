/*
 * Sets fixed variables, then creates a temporary home with its subfolders and exports each path,
 * all in one constructor. Nothing puts the old values back, so the object has to be made before Qt
 * reads them and live until the last test ends.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace quorrel::test {
namespace {

void FixLocale() {
    // LC_ALL and the single LC_ variables take precedence over LANG, so one left set would defeat
    // the value given below.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE",
                             "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                             "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LANG", "C.UTF-8");
}

} // namespace

TestEnvironment::TestEnvironment()
    : m_home(QDir::tempPath() + QStringLiteral("/quorrel-test-home-XXXXXX")) {
    qputenv("QUORREL_REGISTRY", "/dev/null/no-registry.ini");
    FixLocale();
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
    if (!m_home.isValid()) {
        std::fprintf(stderr, "cannot make a home folder for the tests in %s\n",
                     qPrintable(QDir::tempPath()));
        std::exit(1);
    }
    const QString home = m_home.path();
    const auto set = [&home](const char* name, const char* below) {
        const QString folder = home + QString::fromLatin1(below);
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
    // mkpath leaves the mode to the umask, often 0755; this narrows it to 0700.
    QFile::setPermissions(home + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace quorrel::test
