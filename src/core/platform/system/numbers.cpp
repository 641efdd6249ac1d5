#include "platform/system/numbers.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"

#include <cmath>
#include <limits>

namespace quorrel {

double RoundHalfEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; do it explicitly so the rule never depends on that.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {
template <typename Int> Int ToInteger(double value) {
    if (std::isnan(value))
        throw Error(ErrorNumber::Overflow);
    const double rounded = RoundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        throw Error(ErrorNumber::Overflow);
    return static_cast<Int>(rounded);
}
} // namespace

std::int16_t ToInt16(double value) {
    return ToInteger<std::int16_t>(value);
}
std::int32_t ToInt32(double value) {
    return ToInteger<std::int32_t>(value);
}
std::uint8_t ToUInt8(double value) {
    return ToInteger<std::uint8_t>(value);
}

double ReadLeadingNumber(const QString& text) {
    // Collect the characters that form a decimal number: an optional sign, digits, one decimal
    // point, and an exponent (E or D, as old BASIC writes it) with its own optional sign.
    QString number;
    bool seenDigit = false, seenPoint = false, inExponent = false, exponentDigit = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            (inExponent ? exponentDigit : seenDigit) = true;
        } else if ((c == u'+' || c == u'-') &&
                   (number.isEmpty() || (inExponent && number.back() == u'e'))) {
            number += c;
        } else if (c == u'.' && !seenPoint && !inExponent) {
            number += c;
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !inExponent) {
            number += u'e';
            inExponent = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    if (inExponent && !exponentDigit) // "12e" or "12e-": the exponent part is not a number
        number.truncate(number.indexOf(u'e'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Beyond the double range the number is infinite, which every integer conversion refuses
    // as an overflow; anything else that does not read is 0.
    return ok || std::isinf(value) ? value : 0.0;
}

std::int16_t ReadSettingInt16(const QString& text) {
    return ToInt16(ReadLeadingNumber(text));
}
std::int32_t ReadSettingInt32(const QString& text) {
    return ToInt32(ReadLeadingNumber(text));
}

QString FormatSingle(float value) {
    if (value == 0.0f)
        return QStringLiteral("0");
    if (std::trunc(value) == value && std::fabs(value) < 1e15f)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(static_cast<double>(value), 'g', 7);
    text.replace(u'e', u'E');
    return text;
}

} // namespace quorrel
