#pragma once

#include "layout/layout_math.h"

#include <optional>

// What one run of the layout update does to the controls, decided from their values alone:
// keep-ratio derives the other size, centring derives the margins. The window applies the
// result to its sliders, text boxes and preview image.
namespace quorrel {

// Some of the four parts of the picture rectangle, in paper millimetres.
struct RectangleParts {
    std::optional<float> left, top, width, height;
};

struct LayoutInputs {
    Dimension dimension = Dimension::Width; // the size whose slider has changed
    bool keepRatio = false;
    bool centred = false;
    float pictureRatio = 1.0f;
    // The paper in millimetres (the preview's scale).
    float paperWidth = 0;
    float paperHeight = 0;
    // The sliders' positions, tenths of a millimetre, and the size sliders' maxima.
    int sliderX = 0, sliderY = 0, sliderW = 0, sliderH = 0;
    int maximumW = 0, maximumH = 0;
};

struct LayoutUpdate {
    // Keep ratio: the value, in tenths, that the other size slider takes; none where it lies
    // beyond that slider's maximum (the slider then keeps its value).
    std::optional<float> otherSize;
    // The texts to rewrite, in millimetres: the sizes before the image moves, the margins
    // after it.
    RectangleParts texts;
    // The parts of the image rectangle that change.
    RectangleParts image;
};

// The layout update for a change of inputs.dimension. Throws what the keep-ratio division
// throws (a zero or overflowing ratio).
LayoutUpdate DecideLayout(const LayoutInputs& inputs);

} // namespace quorrel
