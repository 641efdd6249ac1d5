#pragma once

#include <QByteArray>
#include <QString>

// Text in files and for plug-ins is in the system code set: the locale's (Shift_JIS on a
// Japanese SJIS locale), and UTF-8 where the locale names plain ASCII (C, POSIX) or UTF-8.
// All conversions between the program's text and those bytes go through here.
//
// No byte is lost on the way: a byte that the code set cannot decode (a Shift_JIS name read
// under a UTF-8 locale, a file name from an old archive) becomes one of the code points
// U+DC00 to U+DCFF, lone low surrogates that no decoded text holds, and goes back as the same
// byte when the text is encoded again. A file name or value read and written unchanged keeps
// its bytes.
namespace quorrel {

QByteArray ToSystemText(const QString& text);
QString FromSystemText(const QByteArray& bytes);

// The same in a code set of one's choice (a name the C library's iconv knows; "UTF-8").
QByteArray EncodeText(const QString& text, const QByteArray& codeSet);
QString DecodeText(const QByteArray& bytes, const QByteArray& codeSet);
// True when every byte decodes in the code set (nothing had to be kept as a byte).
bool IsValidText(const QByteArray& bytes, const QByteArray& codeSet);
// True when the text holds a byte that its code set could not decode.
bool HoldsUndecodedBytes(const QString& text);
// The text for showing: each undecoded byte as the replacement character.
QString DisplayText(const QString& text);

// The code set of the program's home platform, Shift_JIS as Windows code page 932 extends
// it, for files that come from there.
inline constexpr char ShiftJisCodeSet[] = "CP932";

// The name of the code set in use, as resolved above ("UTF-8", "SHIFT_JIS", ...).
QByteArray SystemCodeSetName();

// Sets the C library's locale from the environment, as Qt's application object does, and is
// called before it: where the environment names no locale or the C library's own (C, POSIX),
// whose character type is plain ASCII, the character type is C.UTF-8, the UTF-8 this file
// takes for it, and LC_CTYPE in the environment says so (Qt sets the locale from the
// environment once more, and the programs started from here read the same). Qt switches such
// a locale to UTF-8 as well, and Qt 6.8 says so in four lines on standard error (Qt 6.4 does
// not): with the switch made here it has nothing to say. LC_ALL, where set, is left as it is.
void SetLocaleFromEnvironment();

// Replaces the code set decided from the locale (tests and special builds); an empty name
// returns to the locale's code set.
void OverrideSystemCodeSet(const QByteArray& name);

} // namespace quorrel
