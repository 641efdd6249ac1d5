#pragma once

#include "layout/paper_caption.h"

class QLabel;
class QScrollBar;

namespace quorrel {

class PaperView;
class PictureLayout;

// The controls of the paper preview that ShowPaper rewrites.
struct PaperPreviewControls {
    PaperView* picPaper = nullptr;
    QScrollBar* sclPicX = nullptr;
    QScrollBar* sclPicY = nullptr;
    QLabel* lblPaperSize = nullptr;
};

// Sizes the preview paper to half the paper in screen millimetres with the paper as its scale,
// sets the margin sliders' maxima to the paper in tenths of a millimetre, the size limits,
// the label, and re-applies the layout. An error (a 16-bit overflow) leaves the steps already
// done in place.
void ShowPaper(const PaperPreviewControls& controls, PictureLayout& layout,
               const PaperFacts& paper);

} // namespace quorrel
