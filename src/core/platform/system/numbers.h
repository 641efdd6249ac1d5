#pragma once

#include <QString>
#include <cstdint>

// The program's number rules: round to nearest with ties to even, conversions to 8/16/32-bit
// integers that raise the overflow error instead of wrapping, the reading of numbers stored in
// the settings file, and single-precision text as the settings file writes it.
namespace quorrel {

// Rounds to the nearest integer, exact halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
double RoundHalfEven(double value);

// Round half to even, then check the range; out of range (or NaN) throws Error(Overflow).
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);
std::uint8_t ToUInt8(double value);

// Rounds a double to the nearest single-precision value, as storing it in a 32-bit float does.
inline float ToSingle(double value) {
    return static_cast<float>(value);
}

// Reads the decimal number at the start of a text: blanks, tabs and line feeds anywhere in it
// are ignored, reading stops at the first character that cannot continue the number, and a
// text without a number gives 0. A number beyond the double range gives an infinity, which the
// integer conversions refuse as an overflow.
double ReadLeadingNumber(const QString& text);

// A stored setting read as a 16-bit or 32-bit integer: ReadLeadingNumber, then round half to
// even; a value outside the range throws Error(Overflow).
std::int16_t ReadSettingInt16(const QString& text);
std::int32_t ReadSettingInt32(const QString& text);

// A single-precision value as decimal text: no leading blank, a minus sign when negative, a
// whole number without a decimal point, otherwise at most 7 significant digits.
QString FormatSingle(float value);

} // namespace quorrel
