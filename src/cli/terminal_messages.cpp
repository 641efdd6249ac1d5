/*
 * Sends normal output, errors and message boxes to the standard streams through one function,
 * Write, which settles line ends and encoding.
 */
#include "cli/terminal_messages.h"

#include "platform/system/text_codec.h"

#include <cstdio>

namespace quorrel::cli {
namespace {

void Write(std::FILE* stream, const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Text that already ends its line gets no second line end; an empty text becomes one blank
    // line.
    if (!line.endsWith(u'\n'))
        line += u'\n';
    const QByteArray bytes = ToSystemText(line);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void TerminalMessages::Show(const QString& text, const QString&, MessageIcon) {
    WriteError(QStringLiteral("quorrel-print: ") + text);
}

void WriteOut(const QString& text) {
    Write(stdout, text);
}

void WriteError(const QString& text) {
    Write(stderr, text);
}

} // namespace quorrel::cli
