#pragma once

#include <QString>
#include <cstdint>

// The paper preview's caption: the paper's name, its orientation and its size.
namespace quorrel {

// The paper as the preview shows it: whole millimetres, paper code and orientation.
struct PaperFacts {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t paperSize = 0;
    std::int16_t orientation = 0;
};

// The name of a paper code ("A4", "封筒 C5", ..., "未定義サイズ" for codes without a name).
QString PaperName(std::int16_t paperSize);
// " 縦 " for DMORIENT_PORTRAIT, " 横 " for anything else.
QString OrientationText(std::int16_t orientation);
// "用紙サイズ:" name orientation "(" width "x" height ")".
QString PaperSizeCaption(const PaperFacts& paper);

} // namespace quorrel
