#pragma once

#include <QString>

namespace quorrel {

class Error;

// "場所" + eight blanks + ": " + the operation's name + "()".
QString LocationLine(const QString& operation);

// The five-line report, joined by CR LF, without a line end after the last line.
QString ErrorReportText(const Error& error, const QString& locationLine);

} // namespace quorrel
