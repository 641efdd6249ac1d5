#pragma once

#include <QString>

namespace quorrel {

// Where the program finds its own folder and keeps its settings file and debug log. Like a
// portable program on its home platform it keeps them beside the executable when it may write
// there (in the folder, or to a settings file already there); a protected program folder (an
// installed program) sends them to the user's own folders instead: the settings to
// $XDG_CONFIG_HOME/Quorrel/, the debug log to $XDG_STATE_HOME/Quorrel/. Decided once per
// start; every folder ends with "/".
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

// The folder of an executable with exactly one trailing "/".
QString AppPathOf(const QString& executablePath);

// The rule itself, for an executable beside which the program may or may not write.
ProgramFiles ProgramFilesOf(const QString& executablePath, bool besideExecutable);
// The rule applied to the running system: asks whether the executable's folder, or the
// settings file in it, may be written.
ProgramFiles DecideProgramFiles(const QString& executablePath);

} // namespace quorrel
