/*
 * Turns argv into a picture path and a debug flag: ProgramArguments decodes the raw bytes, then
 * ParseCommandLine takes the switch out and joins the rest.
 */
#include "app/command_line.h"

#include "platform/system/text_codec.h"

namespace quorrel {

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << FromSystemText(QByteArray(argv[i]));
    return arguments;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine parsed;
    QStringList rest;
    for (const QString& argument : arguments) {
        if (argument.compare(QStringLiteral("/d"), Qt::CaseInsensitive) == 0)
            parsed.debug = true;
        else
            rest << argument;
    }
    // The arguments "my", "/D", "cat.bmp" give "my cat.bmp".
    parsed.path = rest.join(u' ');
    return parsed;
}

} // namespace quorrel
