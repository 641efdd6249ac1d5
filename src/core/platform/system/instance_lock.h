#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace quorrel {

// Tells whether another instance of the same executable runs for the same user. Every
// instance tries to hold a per-user lock named after its executable's path; a lock left by a
// crashed process is recognised as stale and taken over.
class InstanceLock {
  public:
    InstanceLock();
    ~InstanceLock();

    // Tries to take the lock for this executable. Returns true when another live instance
    // already holds it.
    bool AnotherInstanceRunning(const QString& executablePath);

    static QString LockFilePath(const QString& executablePath);

  private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quorrel
