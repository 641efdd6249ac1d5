#include "platform/system/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace quorrel {

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

QString InstanceLock::LockFilePath(const QString& executablePath) {
    // The per-user runtime folder when there is one (private to the user), else the
    // temporary folder with the user's id in the name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString canonical = QFileInfo(executablePath).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1/quorrel-%2-%3.lock")
        .arg(folder)
        .arg(getuid())
        .arg(QString::fromLatin1(hash));
}

bool InstanceLock::AnotherInstanceRunning(const QString& executablePath) {
    if (m_lock && m_lock->isLocked())
        return false;
    m_lock = std::make_unique<QLockFile>(LockFilePath(executablePath));
    // No age limit: a lock is stale only when its process is gone, which QLockFile checks.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return false;
    return m_lock->error() == QLockFile::LockFailedError;
}

} // namespace quorrel
