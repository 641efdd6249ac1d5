/*
 * Turns a paper code, an orientation and a size into one line of Japanese caption text.
 * PaperSizeCaption joins what PaperName and OrientationText return with the two measurements. The
 * names come from a constant table, so the calls share no changing state and may come in any
 * order.
 */
#include "layout/paper_caption.h"

#include "platform/printing/dev_mode.h"

namespace quorrel {
namespace {

struct NamedPaper {
    std::int16_t code;
    // UTF-8 bytes, decoded by PaperName: the literals must be compiled as UTF-8 or the Japanese
    // names come out garbled.
    const char* name;
};

// Paper codes 1 to 41 and 256 in the platform's numbering; the last two are codes that
// printer drivers give their postcard and photo sizes.
constexpr NamedPaper PaperNames[] = {
    {DMPAPER_LETTER, "レター"},
    {DMPAPER_LETTERSMALL, "レター スモール"},
    {DMPAPER_TABLOID, "タブロイド"},
    {DMPAPER_LEDGER, "レジャー"},
    {DMPAPER_LEGAL, "リーガル"},
    {DMPAPER_STATEMENT, "ステートメント"},
    {DMPAPER_EXECUTIVE, "エグゼクティブ"},
    {DMPAPER_A3, "A3"},
    {DMPAPER_A4, "A4"},
    {DMPAPER_A4SMALL, "A4 Small"},
    {DMPAPER_A5, "A5"},
    {DMPAPER_B4, "B4"},
    {DMPAPER_B5, "B5"},
    {DMPAPER_FOLIO, "フォリオ"},
    {DMPAPER_QUARTO, "クォート"},
    {DMPAPER_10X14, "10x14インチ"},
    {DMPAPER_11X17, "11x17インチ"},
    {DMPAPER_NOTE, "ノート"},
    {DMPAPER_ENV_9, "封筒 #9"},
    {DMPAPER_ENV_10, "封筒 #10"},
    {DMPAPER_ENV_11, "封筒 #11"},
    {DMPAPER_ENV_12, "封筒 #12"},
    {DMPAPER_ENV_14, "封筒 #14"},
    {DMPAPER_CSHEET, "Cサイズシート"},
    {DMPAPER_DSHEET, "Dサイズシート"},
    {DMPAPER_ESHEET, "Eサイズシート"},
    {DMPAPER_ENV_DL, "封筒 DL"},
    {DMPAPER_ENV_C5, "封筒 C5"},
    {DMPAPER_ENV_C3, "封筒 C3"},
    {DMPAPER_ENV_C4, "封筒 C4"},
    {DMPAPER_ENV_C6, "封筒 C6"},
    {DMPAPER_ENV_C65, "封筒 C65"},
    {DMPAPER_ENV_B4, "封筒 B4"},
    {DMPAPER_ENV_B5, "封筒 B5"},
    {DMPAPER_ENV_B6, "封筒 B6"},
    {DMPAPER_ENV_ITALY, "封筒"},
    {DMPAPER_ENV_MONARCH, "封筒 Monarch"},
    {DMPAPER_ENV_PERSONAL, "封筒"},
    {DMPAPER_FANFOLD_US, "U.S. スタンダード ファンフォールド"},
    {DMPAPER_FANFOLD_STD_GERMAN, "ドイツ スタンダード ファンフォールド"},
    {DMPAPER_FANFOLD_LGL_GERMAN, "ドイツ リーガル ファンフォールド"},
    {DMPAPER_USER, "ユーザー定義のサイズ"},
    {DMPAPER_DRIVER_POSTCARD, "はがき"},
    {DMPAPER_DRIVER_L, "L判"},
};

} // namespace

// Searches the table from the top, so the first entry wins if a code is listed twice.
QString PaperName(std::int16_t paperSize) {
    for (const NamedPaper& paper : PaperNames)
        if (paper.code == paperSize)
            return QString::fromUtf8(paper.name);
    // An unlisted code is no error; the caption still shows its orientation and size.
    return QStringLiteral("未定義サイズ");
}

QString OrientationText(std::int16_t orientation) {
    // The blanks belong to the text: they part the name from the bracket in the caption.
    return orientation == DMORIENT_PORTRAIT ? QStringLiteral(" 縦 ") : QStringLiteral(" 横 ");
}

QString PaperSizeCaption(const PaperFacts& paper) {
    // Width and height are printed as given, not swapped for the orientation: DMPAPER_A4,
    // portrait, 210 and 297 give "用紙サイズ:A4 縦 (210x297)".
    return QStringLiteral("用紙サイズ:") + PaperName(paper.paperSize) +
           OrientationText(paper.orientation) + QStringLiteral("(") + QString::number(paper.width) +
           QStringLiteral("x") + QString::number(paper.height) + QStringLiteral(")");
}

} // namespace quorrel
