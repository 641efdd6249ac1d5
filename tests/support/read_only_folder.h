#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace quorrel::test {

// While alive, the calling thread lacks the capabilities with which root ignores file
// permissions, so that a test run as root meets a folder it may not write in as any user
// would. Other threads and processes keep theirs.
class WithoutFilePrivileges {
  public:
    WithoutFilePrivileges() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFilePrivileges() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFilePrivileges(const WithoutFilePrivileges&) = delete;
    WithoutFilePrivileges& operator=(const WithoutFilePrivileges&) = delete;

  private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// A folder made read-only (r-x for everyone) for the object's lifetime, with the privileges
// that would let root write in it anyway dropped for this thread; restored afterwards, so the
// temporary folder can be removed.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& path)
        : m_path(path), m_permissions(MakeReadOnly(path)) {}
    ~ReadOnlyFolder() { QFile::setPermissions(m_path, m_permissions); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    static QFile::Permissions MakeReadOnly(const QString& path) {
        const QFile::Permissions old = QFile::permissions(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return old;
    }

    QString m_path;
    QFile::Permissions m_permissions;
    WithoutFilePrivileges m_privileges; // taken away once the folder is read-only
};

} // namespace quorrel::test
