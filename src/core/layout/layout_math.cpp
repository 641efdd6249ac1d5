/*
 * Derives picture sizes and margins in double precision, then narrows each float result through
 * ToSingleChecked, where overflow throws.
 */
#include "layout/layout_math.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <cmath>
#include <limits>

namespace quorrel {

double Divide(double a, double b) {
    // Negative zero compares equal to 0.0, so it throws too.
    if (b == 0.0)
        throw Error(a == 0.0 ? ErrorNumber::Overflow : ErrorNumber::DivisionByZero);
    return a / b;
}

float ToSingleChecked(double value) {
    // Converting a double beyond the float range is undefined; it is an overflow here.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throw Error(ErrorNumber::Overflow);
    return ToSingle(value);
}

float TenthsToMm(double tenths) {
    return ToSingleChecked(tenths / 10.0);
}

float HeightForWidth(float widthTenths, float pictureRatio) {
    // A zero ratio throws in Divide, before any narrowing.
    return ToSingleChecked(Divide(widthTenths, pictureRatio));
}

float WidthForHeight(float heightTenths, float pictureRatio) {
    return ToSingleChecked(static_cast<double>(heightTenths) * pictureRatio);
}

float CentredMargin(float paperMm, float sizeMm) {
    // The cast keeps the difference in double until it is halved: paper 210 and size 250 give -20.
    return ToSingleChecked((static_cast<double>(paperMm) - sizeMm) / 2.0);
}

} // namespace quorrel
