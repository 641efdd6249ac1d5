#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The millimetre texts of the layout: how the layout writes a value and how a text is read
// back, both in the user's locale (QLocale()).
namespace quorrel {

// The number format "Fixed": at least one digit before the decimal separator, exactly two
// after it, no digit grouping, a leading "-" for a negative value (12.3 -> "12.30", 0 ->
// "0.00"). Digits are always 0-9 and the separator is the locale's, so that ReadLocaleNumber
// reads every text written here in any locale. A value that rounds to zero is "0.00", never
// "-0.00".
QString FormatFixed(double value);

// The number a text reads as in the user's locale (blanks around it allowed), or nothing when
// it is not a finite number. Full-width digits, signs, separators and blanks, as a Japanese
// input method types them, read as their plain forms.
std::optional<double> ReadLocaleNumber(const QString& text);

// A text read as a number of millimetres into a 32-bit float: a text that is not a number
// throws Error(TypeMismatch), a number beyond the float range Error(Overflow).
float ReadMillimetres(const QString& text);

// The commit rule of a text box: the slider value (tenths) that a typed text gives, or
// nothing when the entry is refused. Accepted is a number v (32-bit float) with
// 0 < v <= sliderMaximum / 10; the value is v x 10 rounded to nearest, ties to even.
std::optional<std::int16_t> AcceptedSliderValue(const QString& text, int sliderMaximum);
// The same rule for a number already read.
std::optional<std::int16_t> AcceptedSliderValue(double number, int sliderMaximum);

// A margin text (millimetres) as a margin slider value when the picture leaves the centred
// state: x 10 rounded to a 32-bit integer, 0 for 0 or less, otherwise converted to 16 bits
// (Error(Overflow) above 32767). Errors of ReadMillimetres pass through.
std::int16_t MarginSliderValue(const QString& text);

} // namespace quorrel
