#include "layout/picture_resolution.h"

#include <algorithm>
#include <cmath>

namespace quorrel {

PictureResolution ResolutionAt(QSize pixels, double widthMm, double heightMm) {
    if (pixels.isEmpty() || !(widthMm > 0) || !(heightMm > 0) || !std::isfinite(widthMm) ||
        !std::isfinite(heightMm))
        return {};
    return {pixels.width() * 25.4 / widthMm, pixels.height() * 25.4 / heightMm};
}

QString ResolutionText(QSize pixels, const PictureResolution& r) {
    if (!r.valid())
        return {};
    const long across = std::lround(r.across);
    const long down = std::lround(r.down);
    QString text = QStringLiteral("%1 × %2 ピクセル、").arg(pixels.width()).arg(pixels.height());
    // Sizes rounded to a tenth of a millimetre part the two by a little; they count as one
    // within one per cent, and the lower is shown, since it limits the print.
    const bool same = std::fabs(r.across - r.down) <= 0.01 * std::max(r.across, r.down);
    text += same ? QStringLiteral("%1 ppi").arg(std::min(across, down))
                 : QStringLiteral("横 %1 ppi・縦 %2 ppi").arg(across).arg(down);
    if (r.low())
        text += QStringLiteral("（解像度が低めです）");
    return text;
}

} // namespace quorrel
