// The paper preview: the paper-name table, the orientation texts, the caption, the preview
// paper's size and scale, the margin maxima and the overflow of a too large paper.
#include "app/frm_main.h"
#include "layout/paper_preview.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "platform/error.h"
#include "platform/error_numbers.h"
#include "platform/units.h"
#include "print_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace quorrel::test {
namespace {

struct NameCase {
    std::int16_t code;
    const char* name;
};

class PaperNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PaperNameTest, NameOfTheCode) {
    EXPECT_EQ(PaperName(GetParam().code), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaperNameTest,
    ::testing::Values(
        NameCase{1, "レター"}, NameCase{2, "レター スモール"}, NameCase{3, "タブロイド"},
        NameCase{4, "レジャー"}, NameCase{5, "リーガル"}, NameCase{6, "ステートメント"},
        NameCase{7, "エグゼクティブ"}, NameCase{8, "A3"}, NameCase{9, "A4"},
        NameCase{10, "A4 Small"}, NameCase{11, "A5"}, NameCase{12, "B4"}, NameCase{13, "B5"},
        NameCase{14, "フォリオ"}, NameCase{15, "クォート"}, NameCase{16, "10x14インチ"},
        NameCase{17, "11x17インチ"}, NameCase{18, "ノート"}, NameCase{19, "封筒 #9"},
        NameCase{20, "封筒 #10"}, NameCase{21, "封筒 #11"}, NameCase{22, "封筒 #12"},
        NameCase{23, "封筒 #14"}, NameCase{24, "Cサイズシート"}, NameCase{25, "Dサイズシート"},
        NameCase{26, "Eサイズシート"}, NameCase{27, "封筒 DL"}, NameCase{28, "封筒 C5"},
        NameCase{29, "封筒 C3"}, NameCase{30, "封筒 C4"}, NameCase{31, "封筒 C6"},
        NameCase{32, "封筒 C65"}, NameCase{33, "封筒 B4"}, NameCase{34, "封筒 B5"},
        NameCase{35, "封筒 B6"}, NameCase{36, "封筒"}, NameCase{37, "封筒 Monarch"},
        NameCase{38, "封筒"}, NameCase{39, "U.S. スタンダード ファンフォールド"},
        NameCase{40, "ドイツ スタンダード ファンフォールド"},
        NameCase{41, "ドイツ リーガル ファンフォールド"}, NameCase{256, "ユーザー定義のサイズ"},
        NameCase{263, "はがき"}, NameCase{281, "L判"}, NameCase{0, "未定義サイズ"},
        NameCase{42, "未定義サイズ"}, NameCase{255, "未定義サイズ"}, NameCase{257, "未定義サイズ"},
        NameCase{-1, "未定義サイズ"}));

TEST(PaperCaptionTest, OrientationTextsAndCaption) {
    EXPECT_EQ(OrientationText(DMORIENT_PORTRAIT), QStringLiteral(" 縦 "));
    EXPECT_EQ(OrientationText(DMORIENT_LANDSCAPE), QStringLiteral(" 横 "));
    EXPECT_EQ(OrientationText(0), QStringLiteral(" 横 "));
    EXPECT_EQ(PaperSizeCaption({210, 297, 9, DMORIENT_PORTRAIT}),
              QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    // Width and height in the order held, not swapped by the orientation.
    EXPECT_EQ(PaperSizeCaption({210, 297, 9, DMORIENT_LANDSCAPE}),
              QStringLiteral("用紙サイズ:A4 横 (210x297)"));
}

class ShowPaperTest : public ::testing::Test {
  protected:
    void SetUp() override { UseNoPrinters(folder.services()); }
    void Paper(std::int16_t width, std::int16_t height, std::int16_t code,
               std::int16_t orientation) {
        PrinterRecord& p = folder.window().printer.MyPrinter;
        p.PaperWidth = width;
        p.PaperHeight = height;
        p.PaperSize = code;
        p.Orientation = orientation;
    }
    ProgramFolder folder{Printing::SetByTest};
};

TEST_F(ShowPaperTest, A4PortraitAtHalfSize) {
    FrmMain& w = folder.window();
    const QRectF picture(w.imgPicture->mmLeft(), w.imgPicture->mmTop(), w.imgPicture->mmWidth(),
                         w.imgPicture->mmHeight());
    Paper(210, 297, 9, DMORIENT_PORTRAIT);
    w.ShowPaper();
    EXPECT_EQ(w.lblPaperSize->text(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    EXPECT_EQ(w.picPaper->pos(), QPoint(0, 0));
    EXPECT_EQ(w.picPaper->width(), qRound(ScreenMmToPixelsX(105.0)));
    EXPECT_EQ(w.picPaper->height(), qRound(ScreenMmToPixelsY(148.5)));
    EXPECT_FLOAT_EQ(w.picPaper->scaleWidth(), 210.0f);
    EXPECT_FLOAT_EQ(w.picPaper->scaleHeight(), 297.0f);
    EXPECT_EQ(w.sclPicX->maximum(), 2100);
    EXPECT_EQ(w.sclPicY->maximum(), 2970);
    EXPECT_EQ(w.lblPaperSize->width(), w.lblPaperSize->sizeHint().width());
    // No picture: the picture controls stay as they were.
    EXPECT_EQ(QRectF(w.imgPicture->mmLeft(), w.imgPicture->mmTop(), w.imgPicture->mmWidth(),
                     w.imgPicture->mmHeight()),
              picture);
    EXPECT_EQ(w.txtPicX->text(), QStringLiteral("0"));
}

class OverflowTest : public ShowPaperTest,
                     public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OverflowTest, APaperOf3277mmOverflowsAndKeepsThePreviousName) {
    FrmMain& w = folder.window();
    Paper(210, 297, 9, DMORIENT_PORTRAIT);
    w.ShowPaper();
    const auto [width, height] = GetParam();
    Paper(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), 256,
          DMORIENT_PORTRAIT);
    try {
        w.ShowPaper();
        ADD_FAILURE() << "expected an overflow";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), ErrorNumber::Overflow);
    }
    EXPECT_EQ(w.lblPaperSize->text(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    EXPECT_FLOAT_EQ(w.picPaper->scaleWidth(), static_cast<float>(width));
    EXPECT_FLOAT_EQ(w.picPaper->scaleHeight(), static_cast<float>(height));
}

INSTANTIATE_TEST_SUITE_P(EitherDimension, OverflowTest,
                         ::testing::Values(std::pair{3277, 100}, std::pair{100, 3277}));

TEST_F(ShowPaperTest, A3276mmPaperStillFits) {
    FrmMain& w = folder.window();
    Paper(3276, 100, 256, DMORIENT_PORTRAIT);
    w.ShowPaper();
    EXPECT_EQ(w.sclPicX->maximum(), 32760);
    EXPECT_EQ(w.lblPaperSize->text(),
              QStringLiteral("用紙サイズ:ユーザー定義のサイズ 縦 (3276x100)"));
}

} // namespace
} // namespace quorrel::test
