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

TEST_F(LayoutWindow, OverflowingMaximumReachesTheCallerUnwrapped) {
    // A paper wider than 3276.7 mm: PW 33000 does not fit the slider's 16 bits, and the
    // paper preview's margin maximum overflows first.
    EXPECT_EQ(ErrorOf([&] { SetPaper(3300, 297); }), ErrorNumber::Overflow);
    EXPECT_EQ(ErrorOf([&] { model.UpdateSizeLimits(); }), ErrorNumber::Overflow);
    EXPECT_EQ(w.sclPicW()->maximum(), 2100); // nothing was set
    EXPECT_TRUE(folder.messages().shown.empty());
}

// --- keep ratio ----------------------------------------------------------------------------

TEST_F(LayoutWindow, KeepRatioHeightFollowsWidth) {
    GivePicture();
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    const int runs = layoutRuns;
    w.sclPicW()->setValue(1000);
    EXPECT_EQ(w.sclPicH()->value(), 750);
    EXPECT_EQ(text(w.txtPicW()), "100.00");
    EXPECT_EQ(text(w.txtPicH()), "75.00");
    EXPECT_EQ(imageMm(), QRectF(0, 0, 100, 75));
    EXPECT_EQ(model.skipSizeChange(), 0);
    // the height's change notification was consumed: one update, for the width
    EXPECT_EQ(layoutRuns - runs, 1);
}

TEST_F(LayoutWindow, KeepRatioCentreRoundTripMovesTheWidthText) {
    GivePicture();
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    SetSwitch(LayoutModel::Switch::Center, 1);
    w.sclPicW()->setValue(1001);
    EXPECT_EQ(w.sclPicH()->value(), 751); // from 750.75
    EXPECT_EQ(text(w.txtPicW()), "100.10");
    EXPECT_EQ(text(w.txtPicH()), "75.07"); // 750.75 / 10 is 75.074997 in single precision
    // Re-applying the layout (as after a paper change) runs the width and then the height.
    model.chkCenter_Click();
    EXPECT_EQ(w.sclPicW()->value(), 1001);
    EXPECT_EQ(w.sclPicH()->value(), 751);
    EXPECT_EQ(text(w.txtPicW()), "100.13");
    EXPECT_EQ(text(w.txtPicH()), "75.10");
}

TEST_F(LayoutWindow, KeepRatioHeightAboveItsMaximumLeavesTheSlider) {
    GivePicture(50, 100); // R 0.5, the height slider at 1000
    w.sclPicW()->setValue(2100);
    // Checking keep-ratio lays out against the maxima as they stand: 2100 / 0.5 is above
    // the height maximum 2970. What the first update leaves, before the size limits follow:
    int height = 0;
    QString heightText;
    float imageHeight = 0;
    int skip = -1;
    QObject::connect(&layout, &WindowLayout::layoutUpdated, &layout, [&](Dimension) {
        if (skip >= 0)
            return;
        height = w.sclPicH()->value();
        heightText = text(w.txtPicH());
        imageHeight = w.imgPicture()->mmHeight();
        skip = model.skipSizeChange();
    });
    w.chkKeepRatio()->click();
    EXPECT_EQ(height, 1000);
    EXPECT_EQ(heightText, "420.00");
    EXPECT_EQ(imageHeight, 420.0f);
    EXPECT_EQ(skip, 0);
}

TEST_F(LayoutWindow, KeepRatioClearedKeepsFillCheckedWhileDisabled) {
    GivePicture();
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    EXPECT_TRUE(w.chkMaxPrint()->isEnabled());
    w.sclPicW()->setValue(1000);
    w.chkMaxPrint()->click();
    ASSERT_EQ(w.sclPicW()->maximum(), 3960);
    w.chkKeepRatio()->click();
    EXPECT_FALSE(w.chkMaxPrint()->isEnabled());
    EXPECT_EQ(w.chkMaxPrint()->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW()->maximum(), 2100);
    EXPECT_EQ(w.sclPicH()->maximum(), 2970);
    w.chkKeepRatio()->click();
    EXPECT_TRUE(w.chkMaxPrint()->isEnabled());
    EXPECT_EQ(w.chkMaxPrint()->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW()->maximum(), 3960);
    EXPECT_EQ(w.sclPicH()->maximum(), 2970);
}

TEST_F(LayoutWindow, FillChangesSizesOnlyWhereAValueExceedsItsNewMaximum) {
    GivePicture();
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    w.sclPicW()->setValue(1000); // a 100 x 75 image
    w.chkMaxPrint()->click();    // fill maxima 3960 x 2970
    w.sclPicW()->setValue(3000);
    ASSERT_EQ(w.sclPicH()->value(), 2250);
    w.chkMaxPrint()->click(); // back to 2100 x 1575: both values lie above
    EXPECT_EQ(w.sclPicW()->maximum(), 2100);
    EXPECT_EQ(w.sclPicH()->maximum(), 1575);
    EXPECT_EQ(w.sclPicW()->value(), 2100);
    EXPECT_EQ(w.sclPicH()->value(), 1575);
    EXPECT_EQ(text(w.txtPicW()), "210.00");
    EXPECT_EQ(text(w.txtPicH()), "157.50");
    const int runs = layoutRuns;
    w.chkMaxPrint()->click(); // raising the maxima moves nothing
    EXPECT_EQ(w.sclPicW()->value(), 2100);
    EXPECT_EQ(w.sclPicH()->value(), 1575);
    EXPECT_EQ(layoutRuns, runs);
}

// --- centre --------------------------------------------------------------------------------

TEST_F(LayoutWindow, CentreWithoutPictureChangesOnlyTheSwitch) {
    w.chkCenter()->click();
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Checked);
    for (QWidget* c : {static_cast<QWidget*>(w.sclPicX()), static_cast<QWidget*>(w.sclPicY()),
                       static_cast<QWidget*>(w.txtPicX()), static_cast<QWidget*>(w.txtPicY())})
        EXPECT_TRUE(c->isEnabled());
    for (QLineEdit* t : {w.txtPicX(), w.txtPicY(), w.txtPicW(), w.txtPicH()})
        EXPECT_EQ(text(t), "0");
    EXPECT_EQ(layoutRuns, 0);
}

TEST_F(LayoutWindow, CentredPictureLargerThanPaperHasNegativeMarginsThatClearToZero) {
    GivePicture();
    w.sclPicX()->setValue(123);
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    w.sclPicW()->setValue(1000); // a 100 x 75 image
    w.chkMaxPrint()->click();    // fill maxima 3960 x 2970
    w.chkCenter()->click();
    w.sclPicW()->setValue(3000);
    EXPECT_EQ(text(w.txtPicW()), "300.00");
    EXPECT_EQ(text(w.txtPicH()), "225.00");
    EXPECT_EQ(text(w.txtPicX()), "-45.00");
    EXPECT_EQ(text(w.txtPicY()), "36.00");
    EXPECT_EQ(imageMm(), QRectF(-45, 36, 300, 225));
    EXPECT_FALSE(w.sclPicX()->isEnabled());
    EXPECT_FALSE(w.txtPicY()->isEnabled());
    EXPECT_EQ(w.sclPicX()->value(), 123); // the margin sliders keep their values while centred

    w.chkCenter()->click();
    EXPECT_TRUE(w.sclPicX()->isEnabled());
    EXPECT_TRUE(w.txtPicY()->isEnabled());
    EXPECT_EQ(w.sclPicX()->value(), 0);
    EXPECT_EQ(w.sclPicY()->value(), 360);
    EXPECT_EQ(text(w.txtPicX()), "0.00");
    EXPECT_EQ(text(w.txtPicY()), "36.00");
    EXPECT_EQ(imageMm(), QRectF(0, 36, 300, 225));
}

TEST_F(LayoutWindow, CentreWithoutKeepRatioRewritesOnlyTheMarginOfTheChangedSize) {
    GivePicture();
    w.chkCenter()->click();
    w.txtPicY()->setText(QStringLiteral("y"));
    w.sclPicW()->setValue(1000);
    EXPECT_EQ(text(w.txtPicX()), "55.00");
    EXPECT_EQ(text(w.txtPicY()), "y");
    w.txtPicX()->setText(QStringLiteral("x"));
    w.sclPicH()->setValue(970);
    EXPECT_EQ(text(w.txtPicY()), "100.00");
    EXPECT_EQ(text(w.txtPicX()), "x");
    EXPECT_EQ(imageMm(), QRectF(55, 100, 100, 97));
}

TEST_F(LayoutWindow, NotCentredSizeChangeSetsOnlyThatSizeOfTheImage) {
    GivePicture();
    w.sclPicX()->setValue(100);
    w.sclPicY()->setValue(200);
    w.sclPicW()->setValue(500);
    w.sclPicH()->setValue(400);
    EXPECT_EQ(imageMm(), QRectF(10, 20, 50, 40));
    EXPECT_EQ(text(w.txtPicX()), "10.00");
    EXPECT_EQ(text(w.txtPicW()), "50.00");
    EXPECT_EQ(text(w.txtPicH()), "40.00");
}

// --- the preview image ---------------------------------------------------------------------

TEST_F(LayoutWindow, ImageStretchesThePictureOverItsMillimetreRectangleClippedByThePaper) {
    GivePicture();
    w.picPaper()->resize(420, 594); // 2 pixels per paper millimetre
    w.sclPicX()->setValue(1000);
    w.sclPicY()->setValue(200);
    w.sclPicW()->setValue(1500);
    w.sclPicH()->setValue(400);
    EXPECT_EQ(w.imgPicture()->geometry(), QRect(200, 40, 300, 80));
    const QImage paper = w.picPaper()->grab().toImage();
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
    EXPECT_NEAR(w.picPaper()->scaleWidth(), 4989 / 1440.0 * 25.4, 0.5);
    EXPECT_NEAR(w.picPaper()->scaleHeight(), 7115 / 1440.0 * 25.4, 0.5);
    w.layout().model().SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    EXPECT_NEAR(w.sclPicW()->maximum(), w.picPaper()->scaleWidth() * 10, 1);
}

// --- switches ------------------------------------------------------------------------------

TEST_F(LayoutWindow, ClicksToggleClearAndCheckedOnlyAndGrayedCountsAsClear) {
    GivePicture();
    SetSwitch(LayoutModel::Switch::Center, 2);
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(w.sclPicX()->isEnabled()); // grayed is not centred
    w.chkCenter()->click();
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Checked);
    EXPECT_FALSE(w.sclPicX()->isEnabled());
    w.chkCenter()->click();
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Unchecked);
    w.chkCenter()->click();
    EXPECT_EQ(w.chkCenter()->checkState(), Qt::Checked);
}

TEST_F(LayoutWindow, SwitchHandlerRunsOnlyOnARealChange) {
    SetSwitch(LayoutModel::Switch::MaxPrint, 1);
    // A paper without height: the size limits, which the fill handler takes, divide by zero.
    EXPECT_EQ(ErrorOf([&] { SetPaper(297, 0); }), ErrorNumber::DivisionByZero);
    EXPECT_EQ(ErrorOf([&] { SetSwitch(LayoutModel::Switch::MaxPrint, 1); }), 0);
    EXPECT_EQ(ErrorOf([&] { SetSwitch(LayoutModel::Switch::MaxPrint, 0); }),
              ErrorNumber::DivisionByZero);
}

// The fill maximum of a very tall picture overflows 16 bits: PW / iw x ih = 42000.
class TallPictureFill : public LayoutWindow {
  protected:
    TallPictureFill() {
        GivePicture(10, 200); // R 0.05
        SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    }
};

TEST_F(TallPictureFill, ErrorOfAClickIsReportedAndTheProgramGoesOn) {
    const int heightMax = w.sclPicH()->maximum();
    w.chkMaxPrint()->click();
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    const QString report = folder.messages().shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("オーバーフローしました。")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("場所        : chkMaxPrint_Click()")));
    EXPECT_EQ(folder.messages().shown[0].icon, MessageIcon::Critical);
    // The switch keeps its new value; the layout stays as far as it had come.
    EXPECT_EQ(w.chkMaxPrint()->checkState(), Qt::Checked);
    EXPECT_EQ(w.sclPicW()->maximum(), 2100);
    EXPECT_EQ(w.sclPicH()->maximum(), heightMax);
    w.chkMaxPrint()->click();
    EXPECT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_EQ(w.sclPicH()->maximum(), 2970);
}

TEST_F(TallPictureFill, ErrorWhileTheProgramSetsASwitchReachesTheCaller) {
    // As the start-up restoring the switches: its own handler reports the error.
    EXPECT_EQ(ErrorOf([&] { SetSwitch(LayoutModel::Switch::MaxPrint, 1); }), ErrorNumber::Overflow);
    EXPECT_TRUE(folder.messages().shown.empty());
    EXPECT_EQ(w.chkMaxPrint()->checkState(), Qt::Checked);
}

TEST_F(TallPictureFill, ErrorOfADirectCallReachesTheCaller) {
    EXPECT_EQ(ErrorOf([&] { SetSwitch(LayoutModel::Switch::MaxPrint, 1); }), ErrorNumber::Overflow);
    // As the paper preview calls it after a paper change.
    EXPECT_EQ(ErrorOf([&] { model.UpdateSizeLimits(); }), ErrorNumber::Overflow);
    w.txtPicX()->setText(QStringLiteral("abc"));
    EXPECT_EQ(ErrorOf([&] { model.chkCenter_Click(); }), ErrorNumber::TypeMismatch);
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST_F(LayoutWindow, HandlerErrorCallbackNamesTheHandler) {
    QStringList handlers;
    layout.setHandlerErrorCallback(
        [&](const Error&, const QString& handler) { handlers << handler; });
    // A paper without height: the paper ratio divides by zero.
    EXPECT_EQ(ErrorOf([&] { SetPaper(210, 0); }), ErrorNumber::DivisionByZero);
    w.chkKeepRatio()->click();
    EXPECT_EQ(handlers, QStringList{QStringLiteral("chkKeepRatio_Click")});
    EXPECT_TRUE(folder.messages().shown.empty());
}

} // namespace
