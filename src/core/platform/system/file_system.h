#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The file operations the program needs, in the shape it expects. "Normal files" are regular
// files that are not hidden (on Linux: whose name does not start with "."); folders never
// count. Failures throw quorrel::Error with a file error number.
namespace quorrel {

// A path as the file name's bytes for the system, and back. No byte is lost on the way (see
// text_codec.h): a name in bytes that the code set cannot decode (from an old archive or a
// USB stick) opens all the same.
QByteArray FileNameBytes(const QString& path);
QString FileNameFromBytes(const QByteArray& bytes);

// Opens a file for reading by its name's bytes; false when the system refuses.
bool OpenForReading(QFile& file, const QString& path);

// The part of a path after its last "/"; the whole text when it has none; empty when it ends
// with "/".
QString FileNameOf(const QString& path);

// True when the path names a normal file.
bool IsNormalFile(const QString& path);

// True when the path names any directory entry, folders included, or, when it holds a
// wildcard (* or ?) in its last part, when that pattern matches any entry.
bool DirectoryEntryExists(const QString& path);

// The names (without folder) of the normal files that match a pattern such as
// "/some/folder/*.spi". The last part may hold * and ?; letter case is ignored, as on the
// program's home platform. A folder that does not exist gives an empty list. Names come in a
// stable order (sorted by name), so the same folder always lists the same way.
QStringList FindNormalFiles(const QString& pattern);

// True when the running user may write to the file, or create and replace files in the folder
// (its permissions and a read-only file system both count).
bool MayWrite(const QString& path);

// Creates a folder and the folders above it that are missing; an existing one is left as it is.
// A failure throws quorrel::Error.
void CreateFolderPath(const QString& folder);

// Renames a file; fails with FileAlreadyExists when the target exists, FileNotFound when the
// source does not.
void RenameFile(const QString& from, const QString& to);

// Deletes a file; a missing file is an error (FileNotFound).
void DeleteFile(const QString& path);

// Appends bytes to a file, creating it when it does not exist.
void AppendToFile(const QString& path, const QByteArray& bytes);

// Replaces the whole content of a file safely (a file without write permission, or that the
// running user may not write, is refused with the error of a refused write and left as it is): the
// bytes go to a temporary file in the same folder ("<name>.saving-<process number>"), which is then
// renamed over the target with the target's permissions; a failure then leaves the old file whole.
// In a folder where no file may be created, an existing writable target is overwritten in place
// instead; a failure part-way through that write leaves the target cut.
void ReplaceFileContent(const QString& path, const QByteArray& bytes);

// Removes the temporary files that saves of path left behind when their process was killed
// before it could rename them; those of a process still running are kept.
void RemoveLeftoverSaves(const QString& path);

} // namespace quorrel
