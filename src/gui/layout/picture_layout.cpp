#include "layout/picture_layout.h"

#include "layout/layout_text.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/picture_layout_nesting.h"
#include "layout/size_limits.h"
#include "layout/switch_value.h"
#include "platform/numbers.h"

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
    const float sw = m_c.picPaper->scaleWidth();
    const float sh = m_c.picPaper->scaleHeight();
    const bool centred = IsChecked(m_c.chkCenter);

    if (IsChecked(m_c.chkKeepRatio)) {
        SkipSizeChange = 1;
        float w = 0;
        float h = 0;
        if (dimension == Dimension::Width) {
            w = static_cast<float>(SliderValue(m_c.sclPicW));
            h = HeightForWidth(w, PictureRatio);
            if (!(h > static_cast<float>(m_c.sclPicH->maximum())))
                m_c.sclPicH->setValue(ToInt16(h));
        } else {
            h = static_cast<float>(SliderValue(m_c.sclPicH));
            w = WidthForHeight(h, PictureRatio);
            if (!(w > static_cast<float>(m_c.sclPicW->maximum())))
                m_c.sclPicW->setValue(ToInt16(w));
        }
        SkipSizeChange = 0;
        // The texts and the image get the unrounded sizes, also where a slider did not take
        // its value.
        const float width = TenthsToMm(w);
        const float height = TenthsToMm(h);
        m_c.txtPicW->setText(FormatFixed(width));
        m_c.txtPicH->setText(FormatFixed(height));
        if (centred) {
            const float left = CentredMargin(sw, width);
            const float top = CentredMargin(sh, height);
            MoveImage(left, top, width, height);
            m_c.txtPicX->setText(FormatFixed(left));
            m_c.txtPicY->setText(FormatFixed(top));
        } else {
            MoveImage(TenthsToMm(SliderValue(m_c.sclPicX)), TenthsToMm(SliderValue(m_c.sclPicY)),
                      width, height);
        }
    } else {
        const float width = TenthsToMm(SliderValue(m_c.sclPicW));
        const float height = TenthsToMm(SliderValue(m_c.sclPicH));
        const bool isWidth = dimension == Dimension::Width;
        (isWidth ? m_c.txtPicW : m_c.txtPicH)->setText(FormatFixed(isWidth ? width : height));
        if (centred) {
            const float left = CentredMargin(sw, width);
            const float top = CentredMargin(sh, height);
            MoveImage(left, top, width, height);
            // Only the margin of the dimension that changed is rewritten.
            if (isWidth)
                m_c.txtPicX->setText(FormatFixed(left));
            else
                m_c.txtPicY->setText(FormatFixed(top));
        } else if (isWidth) {
            m_c.imgPicture->setMmWidth(width);
        } else {
            m_c.imgPicture->setMmHeight(height);
        }
    }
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

void PictureLayout::MoveImage(float left, float top, float width, float height) {
    m_c.imgPicture->setMmGeometry(left, top, width, height);
}

} // namespace quorrel
