#include "layout/paper_caption.h"

#include "platform/printing/dev_mode.h"

namespace quorrel {
namespace {

struct NamedPaper {
    std::int16_t code;
    const char* name;
};

// Paper codes 1 to 41 and 256 in the platform's numbering; 263 and 281 are codes that
// printer drivers give their postcard and photo sizes.
constexpr NamedPaper PaperNames[] = {
    {1, "レター"},
    {2, "レター スモール"},
    {3, "タブロイド"},
    {4, "レジャー"},
    {5, "リーガル"},
    {6, "ステートメント"},
    {7, "エグゼクティブ"},
    {8, "A3"},
    {9, "A4"},
    {10, "A4 Small"},
    {11, "A5"},
    {12, "B4"},
    {13, "B5"},
    {14, "フォリオ"},
    {15, "クォート"},
    {16, "10x14インチ"},
    {17, "11x17インチ"},
    {18, "ノート"},
    {19, "封筒 #9"},
    {20, "封筒 #10"},
    {21, "封筒 #11"},
    {22, "封筒 #12"},
    {23, "封筒 #14"},
    {24, "Cサイズシート"},
    {25, "Dサイズシート"},
    {26, "Eサイズシート"},
    {27, "封筒 DL"},
    {28, "封筒 C5"},
    {29, "封筒 C3"},
    {30, "封筒 C4"},
    {31, "封筒 C6"},
    {32, "封筒 C65"},
    {33, "封筒 B4"},
    {34, "封筒 B5"},
    {35, "封筒 B6"},
    {36, "封筒"},
    {37, "封筒 Monarch"},
    {38, "封筒"},
    {39, "U.S. スタンダード ファンフォールド"},
    {40, "ドイツ スタンダード ファンフォールド"},
    {41, "ドイツ リーガル ファンフォールド"},
    {256, "ユーザー定義のサイズ"},
    {263, "はがき"},
    {281, "L判"},
};

} // namespace

QString PaperName(std::int16_t paperSize) {
    for (const NamedPaper& paper : PaperNames)
        if (paper.code == paperSize)
            return QString::fromUtf8(paper.name);
    return QStringLiteral("未定義サイズ");
}

QString OrientationText(std::int16_t orientation) {
    return orientation == DMORIENT_PORTRAIT ? QStringLiteral(" 縦 ") : QStringLiteral(" 横 ");
}

QString PaperSizeCaption(const PaperFacts& paper) {
    return QStringLiteral("用紙サイズ:") + PaperName(paper.paperSize) +
           OrientationText(paper.orientation) + QStringLiteral("(") + QString::number(paper.width) +
           QStringLiteral("x") + QString::number(paper.height) + QStringLiteral(")");
}

} // namespace quorrel
