/*
 * Resolves the base folders from the environment on every call and builds the program's folder
 * below one. Nothing is created or checked on disk.
 */
#include "platform/system/xdg_folders.h"

#include <QDir>

namespace quorrel {
namespace {

QString BaseFolder(const char* variable, const QString& defaultBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    // An unset or empty variable is no absolute path either, so one test covers all three cases.
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + defaultBelowHome;
}

} // namespace

QString ConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString StateHome() {
    return BaseFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QStringList ConfigDirs() {
    QStringList folders;
    // Relative and empty entries drop out singly: "/a::b:/c/" leaves "/a" and "/c".
    for (const QString& entry : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':'))
        if (QDir::isAbsolutePath(entry))
            folders.append(QDir::cleanPath(entry));
    if (folders.isEmpty())
        folders.append(QStringLiteral("/etc/xdg"));
    return folders;
}

QString ProgramFolderIn(const QString& base) {
    return base + QStringLiteral("/Quorrel/");
}

} // namespace quorrel
