#include "app/command_line.h"

namespace quorrel {

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine parsed;
    QStringList rest;
    for (const QString& argument : arguments) {
        if (argument.compare(QStringLiteral("/d"), Qt::CaseInsensitive) == 0)
            parsed.debug = true;
        else
            rest << argument;
    }
    parsed.path = rest.join(u' ');
    return parsed;
}

} // namespace quorrel
