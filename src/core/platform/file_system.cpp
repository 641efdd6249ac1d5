/*
 * File operations that report failure by throwing the program's numbered errors, and lookups that
 * accept wildcards in the last part of a path. MatchingEntries does the wildcard search for both
 * DirectoryEntryExists and FindNormalFiles. The operations that change files check their
 * preconditions first, then pass whatever Qt reports to ThrowFileError.
 */
#include "platform/file_system.h"

#include "platform/error.h"
#include "platform/error_numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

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
        // For "/x" the text before the slash is empty, so the root is named explicitly; "/tmp/a*"
        // splits into "/tmp" and "a*".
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
    // The whole name has to match, whatever its case: "*.txt" finds "A.TXT" but not "a.txt.bak".
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(matcher.pattern()),
                                      QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QDir dir(folder);
    // A missing folder gives the same empty list as a folder without matches.
    if (!dir.exists())
        return found;
    // Everything is listed, dot names and special files included, because DirectoryEntryExists
    // counts them too; normalFilesOnly narrows the list below.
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

[[noreturn]] void ThrowFileError(const QFileDevice& file) {
    // A refused permission has a number of its own; any other failure becomes PathFileAccess with
    // Qt's text after the description.
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        throw Error(ErrorNumber::PermissionDenied);
    default:
        throw Error(ErrorNumber::PathFileAccess,
                    DescribeError(ErrorNumber::PathFileAccess) + u' ' + file.errorString());
    }
}

} // namespace

QString FileNameOf(const QString& path) {
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path; a path ending in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool IsNormalFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !IsHiddenName(info.fileName());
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
    // Both checks come before the rename so that a missing source and an existing target get their
    // own numbers instead of the general one.
    if (!QFileInfo::exists(from))
        throw Error(ErrorNumber::FileNotFound);
    if (QFileInfo::exists(to))
        throw Error(ErrorNumber::FileAlreadyExists);
    QFile file(from);
    if (!file.rename(to))
        ThrowFileError(file);
}

void DeleteFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw Error(ErrorNumber::FileNotFound);
    if (!file.remove())
        ThrowFileError(file);
}

void AppendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        ThrowFileError(file);
    // A short count is a failure as well as -1; bytes that did reach the file stay appended.
    if (file.write(bytes) != bytes.size())
        ThrowFileError(file);
    if (!file.flush())
        ThrowFileError(file);
}

void ReplaceFileContent(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (full disk, size limit) is seen here; a buffered
    // write's failure at close would go unnoticed and the cut file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowFileError(file);
    if (file.write(bytes) != bytes.size())
        ThrowFileError(file);
    // The old content stays in place until commit succeeds; leaving by an exception earlier
    // discards the temporary file.
    if (!file.commit())
        ThrowFileError(file);
}

} // namespace quorrel
