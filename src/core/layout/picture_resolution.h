#pragma once

#include <QSize>
#include <QString>

// How many of the picture's pixels fall on an inch of paper at the size it is printed, and the
// line that tells the user so beside the layout.
namespace quorrel {

// Below this, a print shows its pixels: the resolution is marked as low.
inline constexpr double LowResolutionPpi = 150.0;

struct PictureResolution {
    double across = 0; // pixels per inch across
    double down = 0;   // pixels per inch down
    bool valid() const { return across > 0 && down > 0; }
    bool low() const { return valid() && (across < LowResolutionPpi || down < LowResolutionPpi); }
};

// The resolution of a picture of the given pixels printed at the width and height in mm; not
// valid without a picture or with a size of 0.
PictureResolution ResolutionAt(QSize pixels, double widthMm, double heightMm);

// "6000 × 4000 ピクセル、1524 ppi" (the lower of the two when they are within one per cent of
// each other), or "…、横 300 ppi・縦 250 ppi" when they differ more, with "（解像度が低めです）"
// after a low one; empty without a valid resolution.
QString ResolutionText(QSize pixels, const PictureResolution& resolution);

} // namespace quorrel
