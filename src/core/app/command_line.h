#pragma once

#include <QString>
#include <QStringList>

namespace quorrel {

// The program's arguments with the debug switch taken out of them.
struct CommandLine {
    bool debug = false; // an argument was "/d" in some letter case
    QString path;       // the other arguments: the picture to open, possibly empty
};

// The arguments after the program's own path, each from its bytes as the system gave them, so
// that a file name in bytes the code set cannot decode still names its file (see
// text_codec.h). Call it after QCoreApplication, which takes its own options out of argv.
QStringList ProgramArguments(int argc, char** argv);

// The program receives its arguments one by one, so "/d" in any letter case switches the debug
// log on only as an argument of its own; any other argument is part of the picture's path as
// it was given, slashes, blanks and quotes included (a folder such as "/data" or
// "/home/david" stays in the path). Several other arguments are one path, joined by single
// blanks, as a path with blanks typed without quotes is split by the shell.
CommandLine ParseCommandLine(const QStringList& arguments);

} // namespace quorrel
