#pragma once

#include <QByteArray>
#include <QString>

// Text in files and for plug-ins is in the system code set: the locale's (Shift_JIS on a
// Japanese SJIS locale), and UTF-8 where the locale names plain ASCII (C, POSIX) or UTF-8.
// All conversions between the program's text and those bytes go through here.
namespace quorrel {

QByteArray ToSystemText(const QString& text);
QString FromSystemText(const QByteArray& bytes);

// The name of the code set in use, as resolved above ("UTF-8", "SHIFT_JIS", ...).
QByteArray SystemCodeSetName();

// Replaces the code set decided from the locale (tests and special builds); an empty name
// returns to the locale's code set.
void OverrideSystemCodeSet(const QByteArray& name);

} // namespace quorrel
