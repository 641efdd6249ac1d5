#include "layout/layout_text.h"

#include "common/error_numbers.h"
#include "layout/layout_math.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace quorrel {

QString FormatFixed(double value) {
    // Digits and sign in the plain form; only the decimal separator is the locale's.
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2)
        text.remove(0, 1); // "-0.00": a small negative value shown as zero
    const QString separator = QLocale().decimalPoint();
    if (separator != QStringLiteral("."))
        text.replace(u'.', separator);
    return text;
}

std::optional<double> ReadLocaleNumber(const QString& text) {
    const QLocale locale;
    bool ok = false;
    double value = locale.toDouble(text.trimmed(), &ok);
    // A Japanese input method types full-width digits, point and sign ("１２．５"): their
    // compatibility forms are the plain ones. Only a text that does not read as typed is
    // normalised, so nothing the locale reads changes its meaning.
    if (!ok)
        value = locale.toDouble(text.normalized(QString::NormalizationForm_KC).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

float ReadMillimetres(const QString& text) {
    const std::optional<double> value = ReadLocaleNumber(text);
    if (!value)
        throw Error(ErrorNumber::TypeMismatch);
    return ToSingleChecked(*value);
}

std::optional<std::int16_t> AcceptedSliderValue(const QString& text, int sliderMaximum) {
    const std::optional<double> number = ReadLocaleNumber(text);
    if (!number)
        return std::nullopt;
    return AcceptedSliderValue(*number, sliderMaximum);
}

std::optional<std::int16_t> AcceptedSliderValue(double number, int sliderMaximum) {
    // A number too large for a 32-bit float is above every maximum: refused like any other.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    const float v = ToSingle(number);
    const float m = TenthsToMm(sliderMaximum);
    if (!(v > 0.0f && v <= m))
        return std::nullopt;
    // v x 10 is exact in double precision, so the only rounding is the final one.
    return ToInt16(static_cast<double>(v) * 10.0);
}

std::int16_t MarginSliderValue(const QString& text) {
    const float v = ReadMillimetres(text);
    const std::int32_t tenths = ToInt32(static_cast<double>(v) * 10.0);
    return tenths <= 0 ? std::int16_t{0} : ToInt16(tenths);
}

} // namespace quorrel
