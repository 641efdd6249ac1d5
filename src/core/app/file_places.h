#pragma once

#include <QString>

namespace quorrel {

// Where the program finds its own folder and keeps its settings file and debug log. A program
// folder marked portable (a file "portable" beside the executable: the build's bin/ and a copy
// of it) keeps them beside the executable, as a portable program on its home platform does,
// when it may write there (in the folder, or to a settings file already there). Every other
// program folder, an installed <prefix>/lib/quorrel/ above all, is never written to, whoever
// runs the program (root too): the settings go to $XDG_CONFIG_HOME/Quorrel/, the debug log to
// $XDG_STATE_HOME/Quorrel/. Decided once per start; every folder ends with "/".
struct ProgramFiles {
    QString programFolder;  // AppPath(): the executable's folder (the bridge library, plug-ins)
    QString settingsFolder; // the settings file and its older name
    QString logFolder;      // debug.log
    // True when both lie in the user's own folders, which the program creates when it first
    // writes there.
    bool inUserFolders = false;

    // settingsFolder + the executable's name without its extension + ".ini".
    QString settingsFile;
    // The settings file's older name, migrated at start-up.
    QString legacySettingsFile() const { return settingsFolder + QStringLiteral("setting.ini"); }
};

// The file whose presence in a program folder marks it portable. Its content does not matter.
inline constexpr char PortableMarkName[] = "portable";
// True when the program folder ("/"-terminated) holds the mark.
bool IsMarkedPortable(const QString& programFolder);

// The folder of an executable with exactly one trailing "/".
QString AppPathOf(const QString& executablePath);

// The rule itself, for an executable beside which the program may or may not write.
ProgramFiles ProgramFilesOf(const QString& executablePath, bool besideExecutable);
// The rule applied to the running system: asks whether the executable's folder is marked
// portable and whether it, or the settings file in it, may be written.
ProgramFiles DecideProgramFiles(const QString& executablePath);

} // namespace quorrel
