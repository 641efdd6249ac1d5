/*
 * Works out which folders hold the program, its settings and its log. DecideProgramFiles computes
 * the places beside the executable first, tests them for the mark and for write access, and falls
 * back to the user's folders when either is lacking.
 */
#include "app/file_places.h"

#include "platform/system/file_system.h"
#include "platform/system/xdg_folders.h"

#include <QFileInfo>

namespace quorrel {

QString AppPathOf(const QString& executablePath) {
    QString folder = QFileInfo(executablePath).absolutePath();
    // Only the root folder already ends with a slash.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

ProgramFiles ProgramFilesOf(const QString& executablePath, bool besideExecutable) {
    ProgramFiles files;
    files.programFolder = AppPathOf(executablePath);
    if (besideExecutable) {
        files.settingsFolder = files.programFolder;
        files.logFolder = files.programFolder;
    } else {
        files.inUserFolders = true;
        files.settingsFolder = ProgramFolderIn(ConfigHome());
        files.logFolder = ProgramFolderIn(StateHome());
    }
    // completeBaseName drops only the last suffix: "print.v2.bin" gives "print.v2.ini".
    files.settingsFile = files.settingsFolder + QFileInfo(executablePath).completeBaseName() +
                         QStringLiteral(".ini");
    return files;
}

bool IsMarkedPortable(const QString& programFolder) {
    return IsNormalFile(programFolder + QString::fromLatin1(PortableMarkName));
}

ProgramFiles DecideProgramFiles(const QString& executablePath) {
    ProgramFiles beside = ProgramFilesOf(executablePath, true);
    // In a read-only folder, a settings file that exists and is writable is enough.
    if (IsMarkedPortable(beside.programFolder) &&
        (MayWrite(beside.programFolder) ||
         (IsNormalFile(beside.settingsFile) && MayWrite(beside.settingsFile))))
        return beside;
    return ProgramFilesOf(executablePath, false);
}

} // namespace quorrel
