#pragma once

#include <QString>
#include <cstdint>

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

// The paper as the preview shows it: whole millimetres, paper code and orientation.
struct PaperFacts {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t paperSize = 0;
    std::int16_t orientation = 0;
};

// The name of a paper code ("A4", "封筒 C5", ..., "未定義サイズ" for codes without a name).
QString PaperName(std::int16_t paperSize);
// " 縦 " for 1, " 横 " for anything else.
QString OrientationText(std::int16_t orientation);
// "用紙サイズ:" name orientation "(" width "x" height ")".
QString PaperSizeCaption(const PaperFacts& paper);

// Sizes the preview paper to half the paper in screen millimetres with the paper as its scale,
// sets the margin sliders' maxima to the paper in tenths of a millimetre, the size limits,
// the label, and re-applies the layout. An error (a 16-bit overflow) leaves the steps already
// done in place.
void ShowPaper(const PaperPreviewControls& controls, PictureLayout& layout,
               const PaperFacts& paper);

} // namespace quorrel
