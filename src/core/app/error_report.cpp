/*
 * Builds the text that reports an error, from its number and description, the program's version
 * and a location line that the caller prepares, normally with LocationLine.
 */
#include "app/error_report.h"

#include "app/version.h"
#include "platform/system/error.h"

#include <QStringList>

namespace quorrel {

QString LocationLine(const QString& operation) {
    return QStringLiteral("場所        : ") + operation + QStringLiteral("()");
}

QString ErrorReportText(const Error& error, const QString& locationLine) {
    // The list's order is the order of the report's lines.
    const QStringList lines = {QStringLiteral("エラーです。"), locationLine,
                               QStringLiteral("エラー番号 : ") + QString::number(error.number()),
                               error.description(),
                               QStringLiteral("Ver %1.%2").arg(VersionMajor).arg(VersionMinor)};
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace quorrel
