#include "layout/layout_update.h"

namespace quorrel {

LayoutUpdate DecideLayout(const LayoutInputs& in) {
    LayoutUpdate out;
    const bool isWidth = in.dimension == Dimension::Width;

    if (in.keepRatio) {
        // The changed size comes from its slider, the other follows it by the ratio.
        float w = 0;
        float h = 0;
        if (isWidth) {
            w = static_cast<float>(in.sliderW);
            h = HeightForWidth(w, in.pictureRatio);
            if (!(h > static_cast<float>(in.maximumH)))
                out.otherSize = h;
        } else {
            h = static_cast<float>(in.sliderH);
            w = WidthForHeight(h, in.pictureRatio);
            if (!(w > static_cast<float>(in.maximumW)))
                out.otherSize = w;
        }
        // The texts and the image get the unrounded sizes, also where a slider did not take
        // its value.
        const float width = TenthsToMm(w);
        const float height = TenthsToMm(h);
        out.texts.width = width;
        out.texts.height = height;
        out.image.width = width;
        out.image.height = height;
        if (in.centred) {
            out.image.left = out.texts.left = CentredMargin(in.paperWidth, width);
            out.image.top = out.texts.top = CentredMargin(in.paperHeight, height);
        } else {
            out.image.left = TenthsToMm(in.sliderX);
            out.image.top = TenthsToMm(in.sliderY);
        }
        return out;
    }

    // Without keep-ratio only the changed size and, when centred, its margin are rewritten.
    const float width = TenthsToMm(in.sliderW);
    const float height = TenthsToMm(in.sliderH);
    if (isWidth)
        out.texts.width = width;
    else
        out.texts.height = height;
    if (in.centred) {
        out.image = {CentredMargin(in.paperWidth, width), CentredMargin(in.paperHeight, height),
                     width, height};
        if (isWidth)
            out.texts.left = out.image.left;
        else
            out.texts.top = out.image.top;
    } else if (isWidth) {
        out.image.width = width;
    } else {
        out.image.height = height;
    }
    return out;
}

} // namespace quorrel
