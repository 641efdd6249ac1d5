#include "layout/picture_layout.h"

#include "layout/layout_text.h"
#include "layout/layout_update.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/picture_layout_nesting.h"
#include "layout/size_limits.h"
#include "layout/switch_value.h"
#include "platform/system/numbers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

namespace quorrel {
namespace {

bool IsChecked(const QCheckBox* box) {
    return SwitchValue(box) == 1;
}

// A slider's value as the layout reads it. While the user drags the thumb (tracking off) the
// value proper changes only on release; the position is the value the user is dragging to.
int SliderValue(const QScrollBar* slider) {
    return slider->sliderPosition();
}

} // namespace

void PictureLayout::UpdateSizeLimits() {
    const Nesting nesting(*this);
    const PaperTenths paper =
        PaperInTenths(m_c.picPaper->scaleWidth(), m_c.picPaper->scaleHeight());
    auto inputs = [&] {
        SizeLimitInputs in;
        in.keepRatio = IsChecked(m_c.chkKeepRatio);
        in.fill = IsChecked(m_c.chkMaxPrint);
        in.pictureRatio = PictureRatio;
        in.imageWidth = m_c.imgPicture->mmWidth();
        in.imageHeight = m_c.imgPicture->mmHeight();
        return in;
    };
    // The width maximum first: lowering it below the value moves the slider, whose change
    // handling may resize the image that the height maximum is then taken from.
    m_c.sclPicW->setMaximum(SizeMaximum(Dimension::Width, paper, inputs()));
    m_c.sclPicH->setMaximum(SizeMaximum(Dimension::Height, paper, inputs()));
}

void PictureLayout::UpdateLayout(Dimension dimension) {
    const Nesting nesting(*this);
    LayoutInputs in;
    in.dimension = dimension;
    in.keepRatio = IsChecked(m_c.chkKeepRatio);
    in.centred = IsChecked(m_c.chkCenter);
    in.pictureRatio = PictureRatio;
    in.paperWidth = m_c.picPaper->scaleWidth();
    in.paperHeight = m_c.picPaper->scaleHeight();
    in.sliderX = SliderValue(m_c.sclPicX);
    in.sliderY = SliderValue(m_c.sclPicY);
    in.sliderW = SliderValue(m_c.sclPicW);
    in.sliderH = SliderValue(m_c.sclPicH);
    in.maximumW = m_c.sclPicW->maximum();
    in.maximumH = m_c.sclPicH->maximum();

    // Under keep-ratio the other size slider is set from here: its change notification must
    // not run the update again.
    if (in.keepRatio)
        SkipSizeChange = 1;
    const LayoutUpdate update = DecideLayout(in);
    if (update.otherSize)
        (dimension == Dimension::Width ? m_c.sclPicH : m_c.sclPicW)
            ->setValue(ToInt16(*update.otherSize));
    if (in.keepRatio)
        SkipSizeChange = 0;

    auto setText = [](QLineEdit* text, const std::optional<float>& value) {
        if (value)
            text->setText(FormatFixed(*value));
    };
    setText(m_c.txtPicW, update.texts.width);
    setText(m_c.txtPicH, update.texts.height);
    PictureImage& image = *m_c.imgPicture;
    image.setMmGeometry(update.image.left.value_or(image.mmLeft()),
                        update.image.top.value_or(image.mmTop()),
                        update.image.width.value_or(image.mmWidth()),
                        update.image.height.value_or(image.mmHeight()));
    setText(m_c.txtPicX, update.texts.left);
    setText(m_c.txtPicY, update.texts.top);
    emit layoutUpdated(dimension);
}

void PictureLayout::chkCenter_Click() {
    const Nesting nesting(*this);
    if (!m_c.imgPicture->hasPicture())
        return; // the switch keeps its new value; there is nothing to lay out yet
    const bool centred = IsChecked(m_c.chkCenter);
    for (QWidget* control :
         {static_cast<QWidget*>(m_c.sclPicX), static_cast<QWidget*>(m_c.sclPicY),
          static_cast<QWidget*>(m_c.txtPicX), static_cast<QWidget*>(m_c.txtPicY)})
        control->setEnabled(!centred);
    if (!centred) {
        // Leaving the centred state keeps the centred margins (to a tenth of a millimetre);
        // a negative one, a picture larger than the paper, becomes 0.
        m_c.sclPicX->setValue(MarginSliderValue(m_c.txtPicX->text()));
        m_c.sclPicY->setValue(MarginSliderValue(m_c.txtPicY->text()));
    }
    UpdateLayout(Dimension::Width);
    UpdateLayout(Dimension::Height);
}

void PictureLayout::chkKeepRatio_Click() {
    const Nesting nesting(*this);
    if (IsChecked(m_c.chkKeepRatio)) {
        m_c.chkMaxPrint->setEnabled(true);
        // The height follows the width, measured against the maxima as they stand.
        UpdateLayout(Dimension::Width);
        UpdateSizeLimits();
    } else {
        m_c.chkMaxPrint->setEnabled(false); // it keeps its value while disabled
        UpdateSizeLimits();
    }
}

void PictureLayout::chkMaxPrint_Click() {
    const Nesting nesting(*this);
    UpdateSizeLimits();
}

} // namespace quorrel
