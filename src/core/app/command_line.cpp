#include "app/command_line.h"

namespace quorrel {
namespace {

// Strips blanks (spaces) at both ends; tabs and other characters stay.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

CommandLine ParseCommandLine(const QString& argumentText) {
    const QString debugSwitch = QStringLiteral("/d");
    if (!argumentText.contains(debugSwitch, Qt::CaseInsensitive))
        return {false, argumentText};
    QString rest = argumentText;
    rest.remove(debugSwitch, Qt::CaseInsensitive);
    return {true, TrimBlanks(rest)};
}

} // namespace quorrel
