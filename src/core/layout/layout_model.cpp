#include "layout/layout_model.h"

#include "common/error_numbers.h"
#include "layout/layout_text.h"
#include "layout/layout_update.h"
#include "layout/size_limits.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <algorithm>
#include <optional>

namespace quorrel {

LayoutModel::LayoutModel(float paperWidth, float paperHeight)
    : m_paperWidth(paperWidth), m_paperHeight(paperHeight) {}

LayoutModel::Slider& LayoutModel::sliderOf(Field field) {
    switch (field) {
    case Field::X:
        return m_x;
    case Field::Y:
        return m_y;
    case Field::W:
        return m_w;
    case Field::H:
        break;
    }
    return m_h;
}

QString& LayoutModel::textOf(Field field) {
    switch (field) {
    case Field::X:
        return m_textX;
    case Field::Y:
        return m_textY;
    case Field::W:
        return m_textW;
    case Field::H:
        break;
    }
    return m_textH;
}

std::int16_t& LayoutModel::switchOf(Switch which) {
    switch (which) {
    case Switch::Center:
        return m_center;
    case Switch::KeepRatio:
        return m_keepRatio;
    case Switch::MaxPrint:
        break;
    }
    return m_maxPrint;
}

const LayoutModel::Slider& LayoutModel::slider(Field field) const {
    return const_cast<LayoutModel*>(this)->sliderOf(field);
}

const QString& LayoutModel::text(Field field) const {
    return const_cast<LayoutModel*>(this)->textOf(field);
}

std::int16_t LayoutModel::switchValue(Switch which) const {
    return const_cast<LayoutModel*>(this)->switchOf(which);
}

// --- the controls' own behaviour ----------------------------------------------------------

// As a scroll bar: the value is bounded by the range, and a value that is already there (with
// the thumb on it) changes nothing and raises no change notification.
void LayoutModel::SetValue(Field field, int value) {
    Slider& s = sliderOf(field);
    const int bounded = std::clamp(value, 0, s.maximum);
    if (bounded == s.value && bounded == s.position)
        return;
    s.value = bounded;
    s.position = bounded;
    Tell([field](View& v) { v.SliderChanged(field); });
    Changed(field);
}

// The minimum is always 0; a maximum below it is 0. A maximum lowered below the value pulls
// the value down, which is a change like any other.
void LayoutModel::SetMaximum(Field field, int maximum) {
    Slider& s = sliderOf(field);
    const int bounded = std::max(maximum, 0);
    if (bounded == s.maximum)
        return;
    s.maximum = bounded;
    Tell([field](View& v) { v.SliderChanged(field); });
    SetValue(field, s.value);
}

void LayoutModel::SetText(Field field, const QString& text) {
    QString& t = textOf(field);
    if (t == text)
        return;
    t = text;
    Tell([field](View& v) { v.TextChanged(field); });
}

void LayoutModel::SetImage(const Rectangle& image) {
    if (image == m_image)
        return;
    m_image = image;
    Tell([](View& v) { v.ImageChanged(); });
}

void LayoutModel::SetEnabled(bool margins, bool fill) {
    if (margins == m_marginsEnabled && fill == m_fillEnabled)
        return;
    m_marginsEnabled = margins;
    m_fillEnabled = fill;
    Tell([](View& v) { v.EnabledChanged(); });
}

// --- the sliders' and text boxes' handlers --------------------------------------------------

// A slider's change notification: the margins rewrite their text and move the image, the
// sizes run the layout update unless it is the one change the flag stands for.
void LayoutModel::Changed(Field field) {
    if (field == Field::X || field == Field::Y) {
        MarginUpdate(field);
        return;
    }
    if (m_skipSizeChange != 0) {
        m_skipSizeChange = 0;
        return;
    }
    UpdateLayout(field == Field::W ? Dimension::Width : Dimension::Height);
}

void LayoutModel::MarginUpdate(Field field) {
    const float v = TenthsToMm(sliderOf(field).position);
    SetText(field, FormatFixed(v));
    Rectangle image = m_image;
    (field == Field::X ? image.left : image.top) = v;
    SetImage(image);
}

void LayoutModel::SetSlider(Field field, int value) {
    SetValue(field, value);
}

void LayoutModel::Drag(Field field, int position) {
    Slider& s = sliderOf(field);
    const int bounded = std::clamp(position, 0, s.maximum);
    if (bounded == s.position)
        return;
    s.position = bounded;
    Tell([field](View& v) { v.SliderChanged(field); });
    if (field == Field::X || field == Field::Y) {
        MarginUpdate(field);
        return;
    }
    UpdateLayout(field == Field::W ? Dimension::Width : Dimension::Height);
    // The release of the thumb raises a change notification that must not repeat the update.
    m_skipSizeChange = 1;
}

void LayoutModel::EndDrag(Field field) {
    Slider& s = sliderOf(field);
    if (s.position != s.value) {
        SetValue(field, s.position);
        return;
    }
    // A drag that ends where it began changes nothing, so no change notification will consume
    // the flag the drag set; left standing it would swallow the next change.
    if (field == Field::W || field == Field::H)
        m_skipSizeChange = 0;
}

void LayoutModel::Type(Field field, const QString& text) {
    SetText(field, text);
}

bool LayoutModel::Commit(Field field) {
    return Accept(field, AcceptedSliderValue(textOf(field), sliderOf(field).maximum));
}

bool LayoutModel::Commit(Field field, double millimetres) {
    return Accept(field, AcceptedSliderValue(millimetres, sliderOf(field).maximum));
}

// The slider's change notification, if the value changes, rewrites the text; a refused entry
// returns the text to the slider's value, without a message.
bool LayoutModel::Accept(Field field, const std::optional<std::int16_t>& value) {
    if (value)
        SetValue(field, *value);
    else
        SetText(field, FormatFixed(TenthsToMm(sliderOf(field).value)));
    return value.has_value();
}

// --- the layout's procedures ------------------------------------------------------------------

void LayoutModel::UpdateSizeLimits() {
    const PaperTenths paper = PaperInTenths(m_paperWidth, m_paperHeight);
    auto inputs = [&] {
        SizeLimitInputs in;
        in.keepRatio = isChecked(Switch::KeepRatio);
        in.fill = isChecked(Switch::MaxPrint);
        in.pictureRatio = m_pictureRatio;
        in.imageWidth = m_image.width;
        in.imageHeight = m_image.height;
        return in;
    };
    // The width maximum first: lowering it below the value moves the slider, whose change
    // handling may resize the image that the height maximum is then taken from.
    SetMaximum(Field::W, SizeMaximum(Dimension::Width, paper, inputs()));
    SetMaximum(Field::H, SizeMaximum(Dimension::Height, paper, inputs()));
}

void LayoutModel::UpdateLayout(Dimension dimension) {
    LayoutInputs in;
    in.dimension = dimension;
    in.keepRatio = isChecked(Switch::KeepRatio);
    in.centred = isChecked(Switch::Center);
    in.pictureRatio = m_pictureRatio;
    in.paperWidth = m_paperWidth;
    in.paperHeight = m_paperHeight;
    // While the user drags a thumb, the layout follows the thumb.
    in.sliderX = m_x.position;
    in.sliderY = m_y.position;
    in.sliderW = m_w.position;
    in.sliderH = m_h.position;
    in.maximumW = m_w.maximum;
    in.maximumH = m_h.maximum;

    // Under keep-ratio the other size slider is set from here: its change notification must
    // not run the update again.
    if (in.keepRatio)
        m_skipSizeChange = 1;
    const LayoutUpdate update = DecideLayout(in);
    if (update.otherSize)
        SetValue(dimension == Dimension::Width ? Field::H : Field::W, ToInt16(*update.otherSize));
    if (in.keepRatio)
        m_skipSizeChange = 0;

    // The sizes' texts, the image, then the margins' texts.
    const RectangleParts& t = update.texts;
    if (t.width)
        SetText(Field::W, FormatFixed(*t.width));
    if (t.height)
        SetText(Field::H, FormatFixed(*t.height));
    SetImage({update.image.left.value_or(m_image.left), update.image.top.value_or(m_image.top),
              update.image.width.value_or(m_image.width),
              update.image.height.value_or(m_image.height)});
    if (t.left)
        SetText(Field::X, FormatFixed(*t.left));
    if (t.top)
        SetText(Field::Y, FormatFixed(*t.top));
    Tell([dimension](View& v) { v.LayoutUpdated(dimension); });
}

void LayoutModel::chkCenter_Click() {
    if (!m_hasPicture)
        return; // the switch keeps its new value; there is nothing to lay out yet
    const bool centred = isChecked(Switch::Center);
    SetEnabled(!centred, m_fillEnabled);
    if (!centred) {
        // Leaving the centred state keeps the centred margins (to a tenth of a millimetre);
        // a negative one, a picture larger than the paper, becomes 0.
        SetValue(Field::X, MarginSliderValue(m_textX));
        SetValue(Field::Y, MarginSliderValue(m_textY));
        // A slider that keeps its value raises no change, yet the image must stand at the
        // margins: a load has put it at the paper's corner.
        SetImage(
            {TenthsToMm(m_x.position), TenthsToMm(m_y.position), m_image.width, m_image.height});
    }
    UpdateLayout(Dimension::Width);
    UpdateLayout(Dimension::Height);
}

void LayoutModel::chkKeepRatio_Click() {
    if (isChecked(Switch::KeepRatio)) {
        SetEnabled(m_marginsEnabled, true);
        // The height follows the width, measured against the maxima as they stand.
        UpdateLayout(Dimension::Width);
    } else {
        SetEnabled(m_marginsEnabled, false); // it keeps its value while disabled
    }
    UpdateSizeLimits();
}

void LayoutModel::chkMaxPrint_Click() {
    UpdateSizeLimits();
}

void LayoutModel::RunClickHandler(Switch which) {
    switch (which) {
    case Switch::Center:
        chkCenter_Click();
        break;
    case Switch::KeepRatio:
        chkKeepRatio_Click();
        break;
    case Switch::MaxPrint:
        chkMaxPrint_Click();
        break;
    }
}

void LayoutModel::SetSwitch(Switch which, std::int16_t value) {
    if (value < 0 || value > 2)
        throw Error(ErrorNumber::InvalidPropertyValue);
    std::int16_t& current = switchOf(which);
    if (value == current)
        return;
    current = value;
    Tell([which](View& v) { v.SwitchChanged(which); });
    RunClickHandler(which);
}

void LayoutModel::Click(Switch which) {
    SetSwitch(which, isChecked(which) ? 0 : 1);
}

// --- what the program does ----------------------------------------------------------------

void LayoutModel::ShowPaper(const PaperFacts& paper) {
    m_paperWidth = paper.width;
    m_paperHeight = paper.height;
    Tell([](View& v) { v.PaperChanged(); });
    // The margins may reach across the whole sheet (tenths of a millimetre, 16 bits).
    SetMaximum(Field::X, ToInt16(static_cast<std::int32_t>(paper.width) * 10));
    SetMaximum(Field::Y, ToInt16(static_cast<std::int32_t>(paper.height) * 10));
    UpdateSizeLimits();
    m_paperCaption = PaperSizeCaption(paper);
    Tell([](View& v) { v.PaperCaptionChanged(); });
    // The layout follows the new paper.
    chkCenter_Click();
}

void LayoutModel::PictureLoaded(float naturalWidth, float naturalHeight) {
    m_hasPicture = true;
    m_pictureRatio = naturalWidth / naturalHeight;
    SetImage({0, 0, naturalWidth, naturalHeight});
    UpdateSizeLimits();
    for (const auto& [field, natural] :
         {std::pair{Field::W, naturalWidth}, std::pair{Field::H, naturalHeight}}) {
        // The flag stands for the change notification that this value raises; a slider that
        // already holds it raises none, and a flag left standing would swallow the user's
        // next change of either size.
        const Slider& s = sliderOf(field);
        const int value = NaturalSliderValue(natural, s.maximum);
        if (value != s.value || value != s.position)
            m_skipSizeChange = 1;
        SetValue(field, value);
    }
    chkCenter_Click();
}

void LayoutModel::PictureRemoved() {
    m_hasPicture = false;
}

} // namespace quorrel
