#pragma once

#include "layout/layout_math.h"

#include <cstdint>

// How large the picture may be made: the maxima of the width and height sliders, in tenths of
// a millimetre, from the paper, the picture's ratio and the keep-ratio and fill switches.
namespace quorrel {

// The paper in tenths of a millimetre and its width-to-height ratio.
struct PaperTenths {
    std::int32_t width = 0;  // PW: scale width x 10, rounded to a 32-bit integer
    std::int32_t height = 0; // PH
    float ratio = 0;         // Rp = PW / PH in double precision, stored as a 32-bit float
};

// From the paper's scale in millimetres (32-bit floats). A paper height of 0 is a division by
// zero (Error(DivisionByZero), or Error(Overflow) when the width is 0 too).
PaperTenths PaperInTenths(float scaleWidth, float scaleHeight);

// What the switches and the picture say about the maxima.
struct SizeLimitInputs {
    bool keepRatio = false;
    bool fill = false;
    float pictureRatio = 0; // R
    float imageWidth = 0;   // the preview image's current size in paper millimetres; the
    float imageHeight = 0;  // fill rule takes the aspect from it
};

// The maximum of one size slider as a 16-bit value; a result outside 16 bits throws
// Error(Overflow). The window sets the width maximum first and then asks for the height
// maximum with the image as it then stands. An image without a width or a height (no picture
// yet) gives the maxima without fill.
//
//   keep ratio clear: W max = PW, H max = PH.
//   keep ratio, R == Rp: W max = PW, H max = PH.
//   keep ratio, fill:  R < Rp: W max = PW, H max = PW / iw * ih
//                      R > Rp: W max = PH / ih * iw, H max = PH
//   keep ratio, no fill: R < Rp: W max = R * PH, H max = PH
//                        R > Rp: W max = PW, H max = PW / R
std::int16_t SizeMaximum(Dimension dimension, const PaperTenths& paper,
                         const SizeLimitInputs& inputs);

// The value the picture loader gives a size slider for a natural size in millimetres: the
// size in tenths (x 10 in single precision, rounded half to even) while it is less than the
// maximum / 10 (a 32-bit float), otherwise the maximum itself.
std::int16_t NaturalSliderValue(float naturalMm, int sliderMaximum);

} // namespace quorrel
