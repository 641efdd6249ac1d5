#include "platform/system/file_system.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {
namespace {

bool IsHiddenName(const QString& name) {
    return name.startsWith(u'.');
}

bool HasWildcard(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

// Splits "folder/pattern" at its last separator. A pattern without a folder refers to the
// current folder; "/x" to the root.
void SplitPattern(const QString& pattern, QString& folder, QString& name) {
    const qsizetype slash = pattern.lastIndexOf(u'/');
    if (slash < 0) {
        folder = QStringLiteral(".");
        name = pattern;
    } else {
        folder = slash == 0 ? QStringLiteral("/") : pattern.left(slash);
        name = pattern.mid(slash + 1);
    }
}

QStringList MatchingEntries(const QString& pattern, bool normalFilesOnly) {
    QString folder, name;
    SplitPattern(pattern, folder, name);
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(
                                         name, QRegularExpression::UnanchoredWildcardConversion),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(matcher.pattern()),
                                      QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QDir dir(folder);
    if (!dir.exists())
        return found;
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Name)) {
        if (!anchored.match(info.fileName()).hasMatch())
            continue;
        if (normalFilesOnly && (!info.isFile() || IsHiddenName(info.fileName())))
            continue;
        found << info.fileName();
    }
    return found;
}

// The failure of a file operation as the program's error. systemError is errno taken right
// after the failing call; Qt's file classes leave it as the system set it.
[[noreturn]] void ThrowFileError(const QFileDevice& file, int systemError) {
    if (systemError == 0 && file.error() == QFileDevice::PermissionsError)
        systemError = EACCES;
    throw Error(FileErrorNumber(systemError));
}

// The temporary file a save of path writes first: beside the target, so that the rename is
// atomic, and named after the process, so that a later start can tell a leftover of a killed
// save from the file of a save still running.
const QString SavingMark = QStringLiteral(".saving-");

QString TemporaryFileFor(const QString& path) {
    return path + SavingMark + QString::number(::getpid());
}

// Writes all bytes to an open file and pushes them to the disk; false with errno on failure.
// The file is unbuffered, so a short write (full disk, size limit) is seen here.
bool WriteAll(QFile& file, const QByteArray& bytes) {
    errno = 0;
    return file.write(bytes) == bytes.size() && ::fsync(file.handle()) == 0;
}

// Overwrites the target in place: for a folder where no file can be created but the target
// itself may be written. A failure part-way leaves the target cut.
void WriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        ThrowFileError(file, errno);
    if (!WriteAll(file, bytes))
        ThrowFileError(file, errno);
}

// An existing file without any write permission, or one the running user may not write.
bool IsProtectedFile(const QString& path) {
    struct stat status = {};
    if (::stat(FileNameBytes(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !MayWrite(path);
}

} // namespace

QByteArray FileNameBytes(const QString& path) {
    return ToSystemText(path);
}

QString FileNameFromBytes(const QByteArray& bytes) {
    return FromSystemText(bytes);
}

bool OpenForReading(QFile& file, const QString& path) {
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

QString FileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool IsNormalFile(const QString& path) {
    struct stat status = {};
    return ::stat(FileNameBytes(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           !IsHiddenName(FileNameOf(path));
}

bool DirectoryEntryExists(const QString& path) {
    QString folder, name;
    SplitPattern(path, folder, name);
    if (HasWildcard(name))
        return !MatchingEntries(path, false).isEmpty();
    return QFileInfo::exists(path);
}

QStringList FindNormalFiles(const QString& pattern) {
    return MatchingEntries(pattern, true);
}

void RenameFile(const QString& from, const QString& to) {
    if (!QFileInfo::exists(from))
        throw Error(ErrorNumber::FileNotFound);
    if (QFileInfo::exists(to))
        throw Error(ErrorNumber::FileAlreadyExists);
    QFile file(from);
    if (!file.rename(to))
        ThrowFileError(file, errno);
}

void DeleteFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw Error(ErrorNumber::FileNotFound);
    if (!file.remove())
        ThrowFileError(file, errno);
}

bool MayWrite(const QString& path) {
    const int mode = QFileInfo(path).isDir() ? W_OK | X_OK : W_OK;
    // With the effective user and capabilities, as a write would be checked.
    return ::faccessat(AT_FDCWD, FileNameBytes(path).constData(), mode, AT_EACCESS) == 0;
}

void CreateFolderPath(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw Error(ErrorNumber::PathFileAccess,
                    DescribeError(ErrorNumber::PathFileAccess) + u' ' + folder);
}

void AppendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        ThrowFileError(file, errno);
    if (file.write(bytes) != bytes.size())
        ThrowFileError(file, errno);
    if (!file.flush())
        ThrowFileError(file, errno);
}

void ReplaceFileContent(const QString& requested, const QByteArray& bytes) {
    // A link to a file: the file it names is replaced, and the link stays a link.
    const QFileInfo info(requested);
    const QString path = info.isSymLink() && info.exists() ? info.canonicalFilePath() : requested;
    // A file that its owner made read-only, or that is not ours to write, stays as it is, even
    // where the folder would let it be replaced or the user is root: the save is refused as a
    // write into it would be.
    if (IsProtectedFile(path))
        throw Error(FileErrorNumber(EACCES));
    const QString temporary = TemporaryFileFor(path);
    // Left by an earlier process that had this process's number and was killed while saving.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int systemError = errno;
        // A folder that is not ours to write in, holding a settings file that is.
        if (systemError == EACCES && IsNormalFile(path) && QFileInfo(path).isWritable())
            return WriteInPlace(path, bytes);
        ThrowFileError(file, systemError);
    }
    const auto fail = [&file](int systemError) {
        file.remove();
        ThrowFileError(file, systemError);
    };
    if (!WriteAll(file, bytes))
        fail(errno);
    if (QFileInfo::exists(path))
        file.setPermissions(QFileInfo(path).permissions());
    file.close();
    if (::rename(FileNameBytes(temporary).constData(), FileNameBytes(path).constData()) != 0)
        fail(errno);
}

void RemoveLeftoverSaves(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + SavingMark;
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
        bool isNumber = false;
        const qint64 pid = QStringView(name).mid(prefix.size()).toLongLong(&isNumber);
        if (!isNumber || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        // Only a save whose process has ended: a running save keeps its file.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

} // namespace quorrel
