// The paper preview's caption: the paper-name table, the orientation texts, the caption.
#include "layout/paper_caption.h"
#include "platform/printing/dev_mode.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::NumberedName;

namespace {

// One row of the table test: a paper code and the exact name PaperName must return for it.
struct NameCase {
    // Signed, so a row can also try a negative code such as -1.
    std::int16_t code;
    // UTF-8 bytes, since most names are Japanese; the test decodes them before comparing.
    const char* paper;
};

class PaperNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PaperNameTest, NameOfTheCode) {
    EXPECT_EQ(PaperName(GetParam().code), QString::fromUtf8(GetParam().paper));
}

// Codes 1 to 41 are covered without a gap, then 256, 263 and 281. The last five rows lie outside
// these, four of them right beside a known code (0, 42, 255, 257), and expect the undefined-size
// text. Tests are named by code, not by paper: 36 and 38 share one name, and gtest needs unique
// names, so list a code only once.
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
        NameCase{-1, "未定義サイズ"}),
    [](const auto& row) { return NumberedName("Code", row.param.code); });

TEST(PaperCaptionTest, OrientationTextsAndCaption) {
    EXPECT_EQ(OrientationText(DMORIENT_PORTRAIT), QStringLiteral(" 縦 "));
    EXPECT_EQ(OrientationText(DMORIENT_LANDSCAPE), QStringLiteral(" 横 "));
    // 0 is neither orientation constant: a value other than portrait reads as landscape.
    EXPECT_EQ(OrientationText(0), QStringLiteral(" 横 "));
    // The spaces around the orientation text separate the caption's parts: "A4" + " 縦 " +
    // "(210x297)".
    EXPECT_EQ(PaperSizeCaption({210, 297, 9, DMORIENT_PORTRAIT}),
              QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    // Width and height in the order held, not swapped by the orientation.
    EXPECT_EQ(PaperSizeCaption({210, 297, 9, DMORIENT_LANDSCAPE}),
              QStringLiteral("用紙サイズ:A4 横 (210x297)"));
}

} // namespace
