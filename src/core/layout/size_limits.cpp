#include "layout/size_limits.h"

#include "platform/system/numbers.h"

namespace quorrel {

PaperTenths PaperInTenths(float scaleWidth, float scaleHeight) {
    PaperTenths paper;
    paper.width = ToInt32(static_cast<double>(scaleWidth) * 10.0);
    paper.height = ToInt32(static_cast<double>(scaleHeight) * 10.0);
    paper.ratio = ToSingleChecked(Divide(paper.width, paper.height));
    return paper;
}

std::int16_t SizeMaximum(Dimension dimension, const PaperTenths& paper,
                         const SizeLimitInputs& inputs) {
    const bool width = dimension == Dimension::Width;
    const double pw = paper.width;
    const double ph = paper.height;
    const float r = inputs.pictureRatio;
    // Without keep-ratio, or with a picture exactly as wide for its height as the paper, the
    // picture may reach the paper's edges in both directions.
    if (!inputs.keepRatio || r == paper.ratio)
        return ToInt16(width ? pw : ph);
    const double iw = inputs.imageWidth;
    const double ih = inputs.imageHeight;
    // The fill rule takes the aspect from the preview image; before any picture the image has
    // no size, and the maxima are those without fill (the switches may be restored so at
    // start-up).
    const bool fill = inputs.fill && iw != 0 && ih != 0;
    if (r < paper.ratio) { // narrower than the paper
        if (width)
            return ToInt16(fill ? pw : static_cast<double>(r) * ph);
        return ToInt16(fill ? Divide(pw, iw) * ih : ph);
    }
    // wider than the paper (or a ratio that compares neither way)
    if (width)
        return ToInt16(fill ? Divide(ph, ih) * iw : pw);
    return ToInt16(fill ? ph : Divide(pw, r));
}

std::int16_t NaturalSliderValue(float naturalMm, int sliderMaximum) {
    const float maximum = ToSingle(sliderMaximum / 10.0);
    if (naturalMm < maximum)
        return ToInt16(naturalMm * 10.0f);
    return ToInt16(sliderMaximum);
}

} // namespace quorrel
