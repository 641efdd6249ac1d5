// The paper preview on the window: the preview paper's size and scale, the margin maxima and
// the overflow of a too large paper.
#include "app/frm_main.h"
#include "common/error_numbers.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "platform/system/error.h"
#include "platform/system/units.h"
#include "print_fixture.h"
#include "support/case_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace quorrel::test {
namespace {

// Checks how the main window previews a paper by writing sizes straight into the window's printer
// record and then calling ShowPaper(). Paper() only changes the record, so the label, preview and
// scroll bars can be compared only after ShowPaper() has run. Each test gets its own folder and
// window, and SetUp() takes the printers away before the test body starts. The overflow tests
// reuse the same fixture with sizes as parameters.
class ShowPaperTest : public ::testing::Test {
  protected:
    void SetUp() override { UseNoPrinters(folder.services()); }
    void Paper(std::int16_t width, std::int16_t height, std::int16_t code,
               std::int16_t orientation) {
        // A reference, so the assignments reach the record the window itself holds.
        PrinterRecord& p = folder.window().printer().MyPrinter;
        p.PaperWidth = width;
        p.PaperHeight = height;
        p.PaperSize = code;
        p.Orientation = orientation;
    }
    ProgramFolder folder{Printing::SetByTest};
};

TEST_F(ShowPaperTest, A4PortraitAtHalfSize) {
    FrmMain& w = folder.window();
    // Taken before ShowPaper() so that the comparison further down can show the picture has not
    // moved.
    const QRectF picture(w.imgPicture()->mmLeft(), w.imgPicture()->mmTop(),
                         w.imgPicture()->mmWidth(), w.imgPicture()->mmHeight());
    Paper(210, 297, 9, DMORIENT_PORTRAIT);
    w.ShowPaper();
    EXPECT_EQ(w.lblPaperSize()->text(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    EXPECT_EQ(w.picPaper()->pos(), QPoint(0, 0));
    // Half of 210 mm is 105 mm; the height is converted separately, with the vertical resolution.
    EXPECT_EQ(w.picPaper()->width(), qRound(ScreenMmToPixelsX(105.0)));
    EXPECT_EQ(w.picPaper()->height(), qRound(ScreenMmToPixelsY(148.5)));
    EXPECT_FLOAT_EQ(w.picPaper()->scaleWidth(), 210.0f);
    EXPECT_FLOAT_EQ(w.picPaper()->scaleHeight(), 297.0f);
    // The maxima count tenths of a millimetre: 210 mm gives 2100.
    EXPECT_EQ(w.sclPicX()->maximum(), 2100);
    EXPECT_EQ(w.sclPicY()->maximum(), 2970);
    EXPECT_EQ(w.lblPaperSize()->width(), w.lblPaperSize()->sizeHint().width());
    // No picture: the picture controls stay as they were.
    EXPECT_EQ(QRectF(w.imgPicture()->mmLeft(), w.imgPicture()->mmTop(), w.imgPicture()->mmWidth(),
                     w.imgPicture()->mmHeight()),
              picture);
    EXPECT_EQ(w.txtPicX()->text(), QStringLiteral("0"));
}

class OverflowTest : public ShowPaperTest,
                     public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OverflowTest, APaperOf3277mmOverflowsAndKeepsThePreviousName) {
    FrmMain& w = folder.window();
    // A valid paper first, so the label holds a known text that the failing call must leave alone.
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
    EXPECT_EQ(w.lblPaperSize()->text(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    // The scale already has the new size while the label has the old one: ShowPaper() sets the
    // scale before it overflows.
    EXPECT_FLOAT_EQ(w.picPaper()->scaleWidth(), static_cast<float>(width));
    EXPECT_FLOAT_EQ(w.picPaper()->scaleHeight(), static_cast<float>(height));
}

// 3277 x 10 = 32770 passes the 16-bit limit of 32767, while 100 gives only 1000, so one side alone
// causes each overflow.
INSTANTIATE_TEST_SUITE_P(EitherDimension, OverflowTest,
                         ::testing::Values(std::pair{3277, 100}, std::pair{100, 3277}),
                         [](const auto& row) {
                             return NumberedName("Width", row.param.first) +
                                    NumberedName("Height", row.param.second);
                         });

// The largest whole millimetre that fits: 3276 x 10 = 32760.
TEST_F(ShowPaperTest, A3276mmPaperStillFits) {
    FrmMain& w = folder.window();
    Paper(3276, 100, 256, DMORIENT_PORTRAIT);
    w.ShowPaper();
    EXPECT_EQ(w.sclPicX()->maximum(), 32760);
    EXPECT_EQ(w.lblPaperSize()->text(),
              QStringLiteral("用紙サイズ:ユーザー定義のサイズ 縦 (3276x100)"));
}

} // namespace
} // namespace quorrel::test
