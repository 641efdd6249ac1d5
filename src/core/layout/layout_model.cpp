#include "layout/layout_model.h"

#include "layout/layout_text.h"
#include "layout/layout_update.h"
#include "layout/size_limits.h"
#include "platform/system/numbers.h"

#include <algorithm>

namespace quorrel {

LayoutModel::Slider& LayoutModel::slider(Field field) {
    switch (field) {
    case Field::X:
        return sclPicX;
    case Field::Y:
        return sclPicY;
    case Field::W:
        return sclPicW;
    case Field::H:
        break;
    }
    return sclPicH;
}

QString& LayoutModel::textOf(Field field) {
    switch (field) {
    case Field::X:
        return txtPicX;
    case Field::Y:
        return txtPicY;
    case Field::W:
        return txtPicW;
    case Field::H:
        break;
    }
    return txtPicH;
}

const QString& LayoutModel::text(Field field) const {
    return const_cast<LayoutModel*>(this)->textOf(field);
}

void LayoutModel::SetValue(Field field, int value) {
    Slider& s = slider(field);
    const int clamped = std::clamp(value, 0, std::max(s.maximum, 0));
    if (clamped == s.value)
        return;
    s.value = clamped;
    Changed(field);
}

void LayoutModel::SetMaximum(Field field, int maximum) {
    Slider& s = slider(field);
    s.maximum = maximum;
    if (s.value > maximum)
        SetValue(field, maximum);
}

// A slider's change notification: the margins rewrite their text and move the image, the
// sizes run the layout update unless it is the one change the flag stands for.
void LayoutModel::Changed(Field field) {
    if (field == Field::X || field == Field::Y) {
        const bool left = field == Field::X;
        const float v = TenthsToMm(slider(field).value);
        textOf(field) = FormatFixed(v);
        (left ? imageLeft : imageTop) = v;
        return;
    }
    if (SkipSizeChange != 0) {
        SkipSizeChange = 0;
        return;
    }
    UpdateLayout(field == Field::W ? Dimension::Width : Dimension::Height);
}

void LayoutModel::UpdateSizeLimits() {
    const PaperTenths paper = PaperInTenths(paperWidth, paperHeight);
    auto inputs = [&] {
        SizeLimitInputs in;
        in.keepRatio = chkKeepRatio;
        in.fill = chkMaxPrint;
        in.pictureRatio = PictureRatio;
        in.imageWidth = imageWidth;
        in.imageHeight = imageHeight;
        return in;
    };
    SetMaximum(Field::W, SizeMaximum(Dimension::Width, paper, inputs()));
    SetMaximum(Field::H, SizeMaximum(Dimension::Height, paper, inputs()));
}

void LayoutModel::UpdateLayout(Dimension dimension) {
    LayoutInputs in;
    in.dimension = dimension;
    in.keepRatio = chkKeepRatio;
    in.centred = chkCenter;
    in.pictureRatio = PictureRatio;
    in.paperWidth = paperWidth;
    in.paperHeight = paperHeight;
    in.sliderX = sclPicX.value;
    in.sliderY = sclPicY.value;
    in.sliderW = sclPicW.value;
    in.sliderH = sclPicH.value;
    in.maximumW = sclPicW.maximum;
    in.maximumH = sclPicH.maximum;
    if (in.keepRatio)
        SkipSizeChange = 1;
    const LayoutUpdate update = DecideLayout(in);
    if (update.otherSize)
        SetValue(dimension == Dimension::Width ? Field::H : Field::W, ToInt16(*update.otherSize));
    if (in.keepRatio)
        SkipSizeChange = 0;
    const RectangleParts& t = update.texts;
    for (const auto& [field, value] : {std::pair{Field::W, t.width}, std::pair{Field::H, t.height},
                                       std::pair{Field::X, t.left}, std::pair{Field::Y, t.top}})
        if (value)
            textOf(field) = FormatFixed(*value);
    imageLeft = update.image.left.value_or(imageLeft);
    imageTop = update.image.top.value_or(imageTop);
    imageWidth = update.image.width.value_or(imageWidth);
    imageHeight = update.image.height.value_or(imageHeight);
}

void LayoutModel::chkCenter_Click() {
    if (!hasPicture)
        return;
    if (!chkCenter) {
        SetValue(Field::X, MarginSliderValue(txtPicX));
        SetValue(Field::Y, MarginSliderValue(txtPicY));
    }
    UpdateLayout(Dimension::Width);
    UpdateLayout(Dimension::Height);
}

void LayoutModel::chkKeepRatio_Click() {
    if (chkKeepRatio)
        UpdateLayout(Dimension::Width);
    UpdateSizeLimits();
}

void LayoutModel::chkMaxPrint_Click() {
    UpdateSizeLimits();
}

void LayoutModel::SetCenter(bool checked) {
    if (checked == chkCenter)
        return;
    chkCenter = checked;
    chkCenter_Click();
}

void LayoutModel::SetKeepRatio(bool checked) {
    if (checked == chkKeepRatio)
        return;
    chkKeepRatio = checked;
    chkKeepRatio_Click();
}

void LayoutModel::SetMaxPrint(bool checked) {
    if (checked == chkMaxPrint)
        return;
    chkMaxPrint = checked;
    chkMaxPrint_Click();
}

void LayoutModel::ShowPaper(std::int16_t widthMm, std::int16_t heightMm) {
    paperWidth = widthMm;
    paperHeight = heightMm;
    SetMaximum(Field::X, ToInt16(static_cast<std::int32_t>(widthMm) * 10));
    SetMaximum(Field::Y, ToInt16(static_cast<std::int32_t>(heightMm) * 10));
    UpdateSizeLimits();
    chkCenter_Click();
}

void LayoutModel::PictureLoaded(float naturalWidth, float naturalHeight) {
    hasPicture = true;
    PictureRatio = naturalWidth / naturalHeight;
    imageLeft = 0;
    imageTop = 0;
    imageWidth = naturalWidth;
    imageHeight = naturalHeight;
    UpdateSizeLimits();
    for (const auto& [field, natural] :
         {std::pair{Field::W, naturalWidth}, std::pair{Field::H, naturalHeight}}) {
        SkipSizeChange = 1;
        SetValue(field, NaturalSliderValue(natural, slider(field).maximum));
    }
    chkCenter_Click();
}

bool LayoutModel::Commit(Field field, double millimetres) {
    const std::optional<std::int16_t> value =
        AcceptedSliderValue(millimetres, slider(field).maximum);
    if (!value) {
        textOf(field) = FormatFixed(TenthsToMm(slider(field).value));
        return false;
    }
    SetValue(field, *value);
    return true;
}

void LayoutModel::SetSlider(Field field, int value) {
    SetValue(field, value);
}

} // namespace quorrel
