// The layout model on the real main window: size limits, keep ratio, centring, the three
// switches and what happens to errors.
#include "layout_window.h"

#include "common/error_numbers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>

using namespace quorrel;
using namespace quorrel::test;

namespace {

// --- size limits ---------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    int paperW, paperH;
    float ratio;
    bool keepRatio, fill;
    float imageW, imageH; // the preview image when the maxima are taken
    int widthMax, heightMax;
};

class SizeLimits : public LayoutWindow, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SizeLimits, MaximaFollowPaperRatioAndSwitches) {
    const LimitCase& c = GetParam();
    SetPaper(c.paperW, c.paperH);
    layout.PictureRatio = c.ratio;
    SetSwitch(w.chkKeepRatio, c.keepRatio);
    w.imgPicture->setMmGeometry(0, 0, c.imageW, c.imageH);
    SetSwitch(w.chkMaxPrint, c.fill);
    layout.UpdateSizeLimits();
    EXPECT_EQ(w.sclPicW->maximum(), c.widthMax);
    EXPECT_EQ(w.sclPicH->maximum(), c.heightMax);
}

const float kA4Ratio = static_cast<float>(2100.0 / 2970.0);

INSTANTIATE_TEST_SUITE_P(
    Layout, SizeLimits,
    ::testing::Values(
        LimitCase{"PortraitNoFill", 210, 297, 1.3333334f, true, false, 100, 75, 2100, 1575},
        LimitCase{"PortraitFill", 210, 297, 1.3333334f, true, true, 100, 75, 3960, 2970},
        LimitCase{"LandscapeNoFill", 297, 210, 1.3333334f, true, false, 100, 75, 2800, 2100},
        // 2970 / 100 x 75 = 2227.5: ties to even
        LimitCase{"LandscapeFillTie", 297, 210, 1.3333334f, true, true, 100, 75, 2970, 2228},
        LimitCase{"TallPictureNoFill", 210, 297, 0.5f, true, false, 50, 100, 1485, 2970},
        LimitCase{"TallPictureFill", 210, 297, 0.5f, true, true, 50, 100, 2100, 4200},
        LimitCase{"PaperRatioNoFill", 210, 297, kA4Ratio, true, false, 50, 100, 2100, 2970},
        LimitCase{"PaperRatioFill", 210, 297, kA4Ratio, true, true, 50, 100, 2100, 2970},
        LimitCase{"KeepRatioClear", 210, 297, 1.3333334f, false, true, 100, 75, 2100, 2970},
        // Before any picture the preview image has no size: fill allows what no fill allows.
        LimitCase{"FillBeforeAnyPictureWide", 210, 297, 1.3333334f, true, true, 0, 0, 2100, 1575},
        LimitCase{"FillBeforeAnyPictureTall", 210, 297, 0.5f, true, true, 0, 0, 1485, 2970}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LayoutWindow, OverflowingMaximumReachesTheCallerUnwrapped) {
    // A paper wider than 3276.7 mm: PW 33000 does not fit the slider's 16 bits.
    w.picPaper->setScale(3300, 297);
    EXPECT_EQ(ErrorOf([&] { layout.UpdateSizeLimits(); }), ErrorNumber::Overflow);
    EXPECT_EQ(w.sclPicW->maximum(), 2100); // nothing was set
    EXPECT_TRUE(folder.messages().shown.empty());
}

// --- keep ratio ----------------------------------------------------------------------------

TEST_F(LayoutWindow, KeepRatioHeightFollowsWidth) {
    GivePicture();
    SetSwitch(w.chkKeepRatio, 1);
    const int runs = layoutRuns;
    w.sclPicW->setValue(1000);
    EXPECT_EQ(w.sclPicH->value(), 750);
    EXPECT_EQ(text(w.txtPicW), "100.00");
    EXPECT_EQ(text(w.txtPicH), "75.00");
    EXPECT_EQ(imageMm(), QRectF(0, 0, 100, 75));
    EXPECT_EQ(layout.SkipSizeChange, 0);
    // the height's change notification was consumed: one update, for the width
    EXPECT_EQ(layoutRuns - runs, 1);
}

TEST_F(LayoutWindow, KeepRatioCentreRoundTripMovesTheWidthText) {
    GivePicture();
    SetSwitch(w.chkKeepRatio, 1);
    SetSwitch(w.chkCenter, 1);
    w.sclPicW->setValue(1001);
    EXPECT_EQ(w.sclPicH->value(), 751); // from 750.75
    EXPECT_EQ(text(w.txtPicW), "100.10");
    EXPECT_EQ(text(w.txtPicH), "75.07"); // 750.75 / 10 is 75.074997 in single precision
    // Re-applying the layout (as after a paper change) runs the width and then the height.
    layout.chkCenter_Click();
    EXPECT_EQ(w.sclPicW->value(), 1001);
    EXPECT_EQ(w.sclPicH->value(), 751);
    EXPECT_EQ(text(w.txtPicW), "100.13");
    EXPECT_EQ(text(w.txtPicH), "75.10");
}

TEST_F(LayoutWindow, KeepRatioHeightAboveItsMaximumLeavesTheSlider) {
    GivePicture();
    SetSwitch(w.chkKeepRatio, 1); // height maximum 1575 for R 1.3333334
    w.sclPicW->setValue(1000);
    ASSERT_EQ(w.sclPicH->value(), 750);
    layout.PictureRatio = 0.5f; // a tall picture, the maxima not yet renewed
    layout.UpdateLayout(Dimension::Width);
    EXPECT_EQ(w.sclPicH->value(), 750);
    EXPECT_EQ(text(w.txtPicH), "200.00");
    EXPECT_EQ(w.imgPicture->mmHeight(), 200.0f);
    EXPECT_EQ(layout.SkipSizeChange, 0);
}

TEST_F(LayoutWindow, KeepRatioClearedKeepsFillCheckedWhileDisabled) {
    GivePicture();
    SetSwitch(w.chkKeepRatio, 1);
    EXPECT_TRUE(w.chkMaxPrint->isEnabled());
    w.sclPicW->setValue(1000);
    w.chkMaxPrint->click();
    ASSERT_EQ(w.sclPicW->maximum(), 3960);
    w.chkKeepRatio->click();
    EXPECT_FALSE(w.chkMaxPrint->isEnabled());
    EXPECT_EQ(w.chkMaxPrint->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW->maximum(), 2100);
    EXPECT_EQ(w.sclPicH->maximum(), 2970);
    w.chkKeepRatio->click();
    EXPECT_TRUE(w.chkMaxPrint->isEnabled());
    EXPECT_EQ(w.chkMaxPrint->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW->maximum(), 3960);
    EXPECT_EQ(w.sclPicH->maximum(), 2970);
}

TEST_F(LayoutWindow, FillChangesSizesOnlyWhereAValueExceedsItsNewMaximum) {
    GivePicture();
    SetSwitch(w.chkKeepRatio, 1);
    w.sclPicW->setValue(1000); // a 100 x 75 image
    w.chkMaxPrint->click();    // fill maxima 3960 x 2970
    w.sclPicW->setValue(3000);
    ASSERT_EQ(w.sclPicH->value(), 2250);
    w.chkMaxPrint->click(); // back to 2100 x 1575: both values lie above
    EXPECT_EQ(w.sclPicW->maximum(), 2100);
    EXPECT_EQ(w.sclPicH->maximum(), 1575);
    EXPECT_EQ(w.sclPicW->value(), 2100);
    EXPECT_EQ(w.sclPicH->value(), 1575);
    EXPECT_EQ(text(w.txtPicW), "210.00");
    EXPECT_EQ(text(w.txtPicH), "157.50");
    const int runs = layoutRuns;
    w.chkMaxPrint->click(); // raising the maxima moves nothing
    EXPECT_EQ(w.sclPicW->value(), 2100);
    EXPECT_EQ(w.sclPicH->value(), 1575);
    EXPECT_EQ(layoutRuns, runs);
}

// --- centre --------------------------------------------------------------------------------

TEST_F(LayoutWindow, CentreWithoutPictureChangesOnlyTheSwitch) {
    w.chkCenter->click();
    EXPECT_EQ(w.chkCenter->checkState(), Qt::Checked);
    for (QWidget* c : {static_cast<QWidget*>(w.sclPicX), static_cast<QWidget*>(w.sclPicY),
                       static_cast<QWidget*>(w.txtPicX), static_cast<QWidget*>(w.txtPicY)})
        EXPECT_TRUE(c->isEnabled());
    for (QLineEdit* t : {w.txtPicX, w.txtPicY, w.txtPicW, w.txtPicH})
        EXPECT_EQ(text(t), "0");
    EXPECT_EQ(layoutRuns, 0);
}

TEST_F(LayoutWindow, CentredPictureLargerThanPaperHasNegativeMarginsThatClearToZero) {
    GivePicture();
    w.sclPicX->setValue(123);
    SetSwitch(w.chkKeepRatio, 1);
    w.sclPicW->setValue(1000); // a 100 x 75 image
    w.chkMaxPrint->click();    // fill maxima 3960 x 2970
    w.chkCenter->click();
    w.sclPicW->setValue(3000);
    EXPECT_EQ(text(w.txtPicW), "300.00");
    EXPECT_EQ(text(w.txtPicH), "225.00");
    EXPECT_EQ(text(w.txtPicX), "-45.00");
    EXPECT_EQ(text(w.txtPicY), "36.00");
    EXPECT_EQ(imageMm(), QRectF(-45, 36, 300, 225));
    EXPECT_FALSE(w.sclPicX->isEnabled());
    EXPECT_FALSE(w.txtPicY->isEnabled());
    EXPECT_EQ(w.sclPicX->value(), 123); // the margin sliders keep their values while centred

    w.chkCenter->click();
    EXPECT_TRUE(w.sclPicX->isEnabled());
    EXPECT_TRUE(w.txtPicY->isEnabled());
    EXPECT_EQ(w.sclPicX->value(), 0);
    EXPECT_EQ(w.sclPicY->value(), 360);
    EXPECT_EQ(text(w.txtPicX), "0.00");
    EXPECT_EQ(text(w.txtPicY), "36.00");
    EXPECT_EQ(imageMm(), QRectF(0, 36, 300, 225));
}

TEST_F(LayoutWindow, CentreWithoutKeepRatioRewritesOnlyTheMarginOfTheChangedSize) {
    GivePicture();
    w.chkCenter->click();
    w.txtPicY->setText(QStringLiteral("y"));
    w.sclPicW->setValue(1000);
    EXPECT_EQ(text(w.txtPicX), "55.00");
    EXPECT_EQ(text(w.txtPicY), "y");
    w.txtPicX->setText(QStringLiteral("x"));
    w.sclPicH->setValue(970);
    EXPECT_EQ(text(w.txtPicY), "100.00");
    EXPECT_EQ(text(w.txtPicX), "x");
    EXPECT_EQ(imageMm(), QRectF(55, 100, 100, 97));
}

TEST_F(LayoutWindow, NotCentredSizeChangeSetsOnlyThatSizeOfTheImage) {
    GivePicture();
    w.sclPicX->setValue(100);
    w.sclPicY->setValue(200);
    w.sclPicW->setValue(500);
    w.sclPicH->setValue(400);
    EXPECT_EQ(imageMm(), QRectF(10, 20, 50, 40));
    EXPECT_EQ(text(w.txtPicX), "10.00");
    EXPECT_EQ(text(w.txtPicW), "50.00");
    EXPECT_EQ(text(w.txtPicH), "40.00");
}

// --- the preview image ---------------------------------------------------------------------

TEST_F(LayoutWindow, ImageStretchesThePictureOverItsMillimetreRectangleClippedByThePaper) {
    GivePicture();
    w.picPaper->resize(420, 594); // 2 pixels per paper millimetre
    w.sclPicX->setValue(1000);
    w.sclPicY->setValue(200);
    w.sclPicW->setValue(1500);
    w.sclPicH->setValue(400);
    EXPECT_EQ(w.imgPicture->geometry(), QRect(200, 40, 300, 80));
    const QImage paper = w.picPaper->grab().toImage();
    EXPECT_EQ(paper.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(210, 45), QColor(Qt::darkBlue));
    EXPECT_EQ(paper.pixelColor(415, 115), QColor(Qt::darkBlue)); // up to the paper's edge
    EXPECT_EQ(paper.pixelColor(210, 125), QColor(Qt::white));
}

TEST(LayoutBeforeAnyPaper, PaperIsThePreviewBoxInScreenMillimetres) {
    // Started without a printer, the paper preview never runs; restoring keep-ratio still
    // takes the size limits from the preview box as it stands.
    ProgramFolder folder;
    FrmMain& w = folder.window();
    EXPECT_NEAR(w.picPaper->scaleWidth(), 4989 / 1440.0 * 25.4, 0.5);
    EXPECT_NEAR(w.picPaper->scaleHeight(), 7115 / 1440.0 * 25.4, 0.5);
    SetSwitchValue(w.chkKeepRatio, 1);
    EXPECT_NEAR(w.sclPicW->maximum(), w.picPaper->scaleWidth() * 10, 1);
}

// --- switches ------------------------------------------------------------------------------

TEST_F(LayoutWindow, ClicksToggleClearAndCheckedOnlyAndGrayedCountsAsClear) {
    GivePicture();
    SetSwitch(w.chkCenter, 2);
    EXPECT_EQ(w.chkCenter->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(w.sclPicX->isEnabled()); // grayed is not centred
    w.chkCenter->click();
    EXPECT_EQ(w.chkCenter->checkState(), Qt::Checked);
    EXPECT_FALSE(w.sclPicX->isEnabled());
    w.chkCenter->click();
    EXPECT_EQ(w.chkCenter->checkState(), Qt::Unchecked);
    w.chkCenter->click();
    EXPECT_EQ(w.chkCenter->checkState(), Qt::Checked);
}

TEST_F(LayoutWindow, SwitchHandlerRunsOnlyOnARealChange) {
    SetSwitch(w.chkMaxPrint, 1);
    // A new paper without its size limits: only a fill handler that runs would renew them.
    w.picPaper->setScale(297, 210);
    SetSwitch(w.chkMaxPrint, 1);
    EXPECT_EQ(w.sclPicH->maximum(), 2970);
    SetSwitch(w.chkMaxPrint, 0);
    EXPECT_EQ(w.sclPicH->maximum(), 2100);
}

// The fill maximum of a very tall picture overflows 16 bits: PW / iw x ih = 42000.
class TallPictureFill : public LayoutWindow {
  protected:
    TallPictureFill() {
        GivePicture();
        layout.PictureRatio = 0.05f;
        SetSwitch(w.chkKeepRatio, 1);
        w.imgPicture->setMmGeometry(0, 0, 10, 200);
    }
};

TEST_F(TallPictureFill, ErrorOfAClickIsReportedAndTheProgramGoesOn) {
    const int heightMax = w.sclPicH->maximum();
    w.chkMaxPrint->click();
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    const QString report = folder.messages().shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("オーバーフローしました。")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("場所        : chkMaxPrint_Click()")));
    EXPECT_EQ(folder.messages().shown[0].icon, MessageIcon::Critical);
    // The switch keeps its new value; the layout stays as far as it had come.
    EXPECT_EQ(w.chkMaxPrint->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW->maximum(), 2100);
    EXPECT_EQ(w.sclPicH->maximum(), heightMax);
    w.chkMaxPrint->click();
    EXPECT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(w.sclPicH->maximum(), 2970);
}

TEST_F(TallPictureFill, ErrorWhileTheProgramSetsASwitchReachesTheCaller) {
    // As the start-up restoring the switches: its own handler reports the error.
    EXPECT_EQ(ErrorOf([&] { SetSwitch(w.chkMaxPrint, 1); }), ErrorNumber::Overflow);
    EXPECT_TRUE(folder.messages().shown.empty());
    EXPECT_EQ(w.chkMaxPrint->checkState(), Qt::Checked);
}

TEST_F(TallPictureFill, ErrorOfADirectCallReachesTheCaller) {
    w.chkMaxPrint->blockSignals(true);
    w.chkMaxPrint->setCheckState(Qt::Checked);
    w.chkMaxPrint->blockSignals(false);
    // As the paper preview calls it after a paper change.
    EXPECT_EQ(ErrorOf([&] { layout.UpdateSizeLimits(); }), ErrorNumber::Overflow);
    w.txtPicX->setText(QStringLiteral("abc"));
    EXPECT_EQ(ErrorOf([&] { layout.chkCenter_Click(); }), ErrorNumber::TypeMismatch);
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST_F(LayoutWindow, HandlerErrorCallbackNamesTheHandler) {
    QStringList handlers;
    layout.setHandlerErrorCallback(
        [&](const Error&, const QString& handler) { handlers << handler; });
    w.picPaper->setScale(210, 0); // a paper without height: the paper ratio divides by zero
    w.chkKeepRatio->click();
    EXPECT_EQ(handlers, QStringList{QStringLiteral("chkKeepRatio_Click")});
    EXPECT_TRUE(folder.messages().shown.empty());
}

} // namespace
