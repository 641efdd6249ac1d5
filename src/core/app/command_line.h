#pragma once

#include <QString>

namespace quorrel {

// The argument text after the debug switch is taken out of it.
struct CommandLine {
    bool debug = false; // the text held "/d" in some letter case
    QString path;       // what is left: the picture to open, possibly empty
};

// "/d" in any letter case switches the debug log on; every occurrence is cut out and the rest
// loses its blanks at both ends. Without "/d" the text stays exactly as it came.
CommandLine ParseCommandLine(const QString& argumentText);

} // namespace quorrel
