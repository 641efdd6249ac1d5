#include "layout/paper_preview.h"

#include "layout/paper_view.h"
#include "layout/picture_layout.h"
#include "platform/system/numbers.h"
#include "platform/system/units.h"

#include <QLabel>
#include <QScrollBar>

namespace quorrel {

void ShowPaper(const PaperPreviewControls& c, PictureLayout& layout, const PaperFacts& paper) {
    // Half the paper, in millimetres of the screen; the sheet stays at (0, 0).
    const float halfWidth = static_cast<float>(paper.width / 2.0);
    const float halfHeight = static_cast<float>(paper.height / 2.0);
    c.picPaper->resize(static_cast<int>(RoundHalfEven(ScreenMmToPixelsX(halfWidth))),
                       static_cast<int>(RoundHalfEven(ScreenMmToPixelsY(halfHeight))));
    // Inside, one unit is one millimetre of paper.
    c.picPaper->setScale(paper.width, paper.height);
    // The margins may reach across the whole sheet (tenths of a millimetre, 16 bits).
    c.sclPicX->setMaximum(ToInt16(static_cast<std::int32_t>(paper.width) * 10));
    c.sclPicY->setMaximum(ToInt16(static_cast<std::int32_t>(paper.height) * 10));
    // The size limits for the new paper.
    layout.UpdateSizeLimits();
    // The label names the paper.
    c.lblPaperSize->setText(PaperSizeCaption(paper));
    c.lblPaperSize->adjustSize();
    // The layout follows the new paper.
    layout.chkCenter_Click();
}

} // namespace quorrel
