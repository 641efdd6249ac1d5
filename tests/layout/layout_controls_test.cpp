// The sliders and text boxes of the layout on the real main window: commits, Enter, focus,
// thumb drags, and errors raised inside their handlers.
#include "layout_window.h"

#include "common/error_numbers.h"
#include "platform/system/numbers.h"
#include "support/case_name.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>

using namespace quorrel;
using namespace quorrel::test;

namespace {

// --- commit --------------------------------------------------------------------------------

struct CommitCase {
    const char* name;
    int box; // 0 X, 1 Y, 2 W, 3 H
    // Slider values are tenths of a millimetre, so 100 stands for 10 mm and shows as "10.00".
    int sliderBefore;
    const char* typed;
    // Equal to sliderBefore when the text is refused or names the value already set; the test then
    // also demands that the image and the layout count stay as they were.
    int sliderAfter;
    const char* textAfter;
};

// Drives one of the four slider and text box pairs, picked by CommitCase::box; both lookups below
// list X, Y, W, H in that same order and must be kept in step with it.
class Commit : public LayoutWindow, public ::testing::WithParamInterface<CommitCase> {
  protected:
    QScrollBar* slider(int i) const {
        return std::array{w.sclPicX(), w.sclPicY(), w.sclPicW(), w.sclPicH()}[i];
    }
    QLineEdit* box(int i) const {
        return std::array{w.txtPicX(), w.txtPicY(), w.txtPicW(), w.txtPicH()}[i];
    }
};

// Sets the slider by code, puts the text into the box without committing it, and lets the Return
// key alone trigger the commit, so that everything compared afterwards is the effect of that one
// key.
TEST_P(Commit, EnterAcceptsOrRefusesTheTypedText) {
    const CommitCase& c = GetParam();
    GivePicture();
    // Puts all four boxes at "10.00", which the last loop relies on to show that a commit leaves
    // the other three texts alone.
    for (int i = 0; i < 4; ++i)
        slider(i)->setValue(100);
    slider(c.box)->setValue(c.sliderBefore);
    // Image and layout count are taken after the sliders are set up, since those moves run the
    // layout too.
    const QRectF image = imageMm();
    const int runs = layoutRuns;
    box(c.box)->setText(QString::fromUtf8(c.typed));

    QTest::keyClick(box(c.box), Qt::Key_Return);

    EXPECT_EQ(slider(c.box)->value(), c.sliderAfter);
    EXPECT_EQ(text(box(c.box)), QString::fromUtf8(c.textAfter));
    // The text is no part of this condition: a refused "abc" goes back to "10.00", while "12.3" on
    // a slider at 123 stays as typed, because no change comes to rewrite it.
    if (c.sliderAfter == c.sliderBefore) { // nothing else changes
        EXPECT_EQ(imageMm(), image);
        EXPECT_EQ(layoutRuns, runs);
    }
    for (int i = 0; i < 4; ++i) {
        if (i != c.box) {
            EXPECT_EQ(text(box(i)), "10.00");
        }
    }
}

// An accepted text becomes tenths of a millimetre, ties going to the even number: 12.34 gives
// 123.4 and so 123, 12.25 gives 122.5 and so 122, 12.75 gives 127.5 and so 128. The limit applies
// before rounding: 210.01 would round to 2100, the width's maximum, yet it is refused. 1e300 does
// not fit a float and must be refused like any other number that is too large. A width of "0" is
// refused, whereas a left margin of 0.04 is accepted and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Layout, Commit,
    ::testing::Values(CommitCase{"Rounded", 2, 100, "12.34", 123, "12.30"},
                      CommitCase{"TieDown", 2, 100, "12.25", 122, "12.20"},
                      CommitCase{"TieUp", 2, 100, "12.75", 128, "12.80"},
                      CommitCase{"SameValueKeepsTheTypedText", 2, 123, "12.3", 123, "12.3"},
                      CommitCase{"NotANumber", 2, 100, "abc", 100, "10.00"},
                      CommitCase{"Zero", 2, 100, "0", 100, "10.00"},
                      CommitCase{"Negative", 3, 100, "-5", 100, "10.00"},
                      CommitCase{"AboveTheMaximum", 2, 100, "210.01", 100, "10.00"},
                      CommitCase{"TheMaximum", 3, 100, "297", 2970, "297.00"},
                      CommitCase{"BeyondSinglePrecision", 1, 100, "1e300", 100, "10.00"},
                      CommitCase{"RoundsToZero", 0, 50, "0.04", 0, "0.00"},
                      // as a Japanese input method types them
                      CommitCase{"FullWidthDigits", 2, 100, "１２.５", 125, "12.50"},
                      CommitCase{"FullWidthPointAndBlank", 3, 100, "　１２．３４", 123, "12.30"},
                      CommitCase{"FullWidthMinus", 3, 100, "－５", 100, "10.00"},
                      CommitCase{"FullWidthLetters", 2, 100, "ａｂｃ", 100, "10.00"}),
    CaseName());

TEST_F(LayoutWindow, CommitReadsTheUserLocale) {
    // The window already exists at this point, so the test passes only if the locale is looked up
    // when a text is read or written, not kept from construction.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GivePicture();
    w.sclPicW()->setValue(100);
    EXPECT_EQ(text(w.txtPicW()), "10,00");
    w.txtPicW()->setText(QStringLiteral("12,34"));
    QTest::keyClick(w.txtPicW(), Qt::Key_Return);
    EXPECT_EQ(w.sclPicW()->value(), 123);
    EXPECT_EQ(text(w.txtPicW()), "12,30");
    w.txtPicW()->setText(QStringLiteral("12.34"));
    // Key_Enter is the key on the number pad; it has to commit just as Key_Return does.
    QTest::keyClick(w.txtPicW(), Qt::Key_Enter);
    EXPECT_EQ(w.sclPicW()->value(), 123);
    // The text is what proves the refusal. Had "12.34" been read as 12.34, the slider would also
    // stand at 123, but the value would be unchanged and the text would have stayed as typed.
    EXPECT_EQ(text(w.txtPicW()), "12,30");
}

// --- focus ---------------------------------------------------------------------------------

class ShownWindow : public LayoutWindow {
  protected:
    // Keyboard focus needs an active window, so the constructor shows the window and waits for it.
    // Width and height then start at 100, which the tests below read as "10.00".
    ShownWindow() {
        w.show();
        w.activateWindow();
        active = QTest::qWaitForWindowActive(&w);
        GivePicture();
        w.sclPicW()->setValue(100);
        w.sclPicH()->setValue(100);
    }
    // Kept as a flag because a fatal assertion cannot be used in a constructor; each test of this
    // fixture asserts it first, as hasFocus() stays false in an inactive window.
    bool active = false;
};

// A slider that has the focus shows the style's focus frame: the bar is drawn towards the
// style's highlight colour along its edges at least.
TEST_F(ShownWindow, AFocusedSliderShowsTheFocusFrame) {
    ASSERT_TRUE(active);
    // Sum of the differences in red, green and blue, without alpha. With a highlight of (0, 120,
    // 215), a pixel going from (240, 240, 240) to (120, 180, 228) drops from 385 to 193 and counts
    // as closer.
    auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    for (QScrollBar* bar : {w.sclPicX(), w.sclPicY(), w.sclPicW(), w.sclPicH()}) {
        // Parks the focus on a button, so that the first grab shows the bar without its frame;
        // from the second bar on, the focus would otherwise still be on the bar before.
        w.cmdExit()->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(bar->hasFocus());
        const QImage plain = bar->grab().toImage();
        bar->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        ASSERT_EQ(focused.size(), plain.size());
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        int changed = 0, closer = 0, edge = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = plain.pixel(x, y), after = focused.pixel(x, y);
                if (after == before)
                    continue;
                ++changed;
                if (distance(after, highlight) < distance(before, highlight))
                    ++closer;
                // Only changed pixels in the top and bottom rows count. Two complete rows would
                // give twice the width, so the check below accepts a frame that covers half of
                // them.
                if (y == 0 || y == plain.height() - 1)
                    ++edge;
            }
        EXPECT_GE(edge, plain.width()) << "a frame along the top and bottom edges";
        // Both counters must agree, so a single changed pixel that does not move towards the
        // highlight fails the test.
        EXPECT_EQ(closer, changed) << "drawn in the highlight colour";
    }
}

TEST_F(ShownWindow, EnterCommitsKeepsTheFocusAndTheLaterFocusLossChangesNothing) {
    ASSERT_TRUE(active);
    w.txtPicW()->setFocus(Qt::TabFocusReason);
    w.txtPicW()->setText(QStringLiteral("12.34"));
    QTest::keyClick(w.txtPicW(), Qt::Key_Return);
    EXPECT_EQ(w.sclPicW()->value(), 123);
    EXPECT_EQ(text(w.txtPicW()), "12.30");
    EXPECT_TRUE(w.txtPicW()->hasFocus());
    // Counted after Enter has committed. The text "12.30" now matches the slider's 123, so the
    // commit on leaving the box finds nothing to change and must not run the layout again.
    const int runs = layoutRuns;
    w.txtPicH()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.sclPicW()->value(), 123);
    EXPECT_EQ(text(w.txtPicW()), "12.30");
    EXPECT_EQ(layoutRuns, runs);
}

// Tab reaches every slider, each before its text box; the keys move the focused slider the
// platform's way by the small and the large step, and each move is a change that rewrites
// its text.
TEST_F(ShownWindow, SlidersTakeTheFocusAndMoveWithTheKeys) {
    ASSERT_TRUE(active);
    // A marker value: if a key press reached the left margin's slider by mistake, the check at the
    // end would no longer find 50.
    w.sclPicX()->setValue(50);
    w.txtPicX()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.txtPicX(), Qt::Key_Tab);
    EXPECT_TRUE(w.sclPicY()->hasFocus());
    QTest::keyClick(w.sclPicY(), Qt::Key_Tab);
    EXPECT_TRUE(w.txtPicY()->hasFocus());
    QTest::keyClick(w.txtPicY(), Qt::Key_Tab);
    ASSERT_TRUE(w.sclPicW()->hasFocus());

    struct Step {
        Qt::Key key;
        int value;
        const char* text;
    };
    // Each step starts from where the one before ended, beginning with the fixture's 100, so the
    // order matters: the small step is 10 (100 to 110 and back), the large one 100 (100 to 200 and
    // back).
    for (const Step& step : {Step{Qt::Key_Right, 110, "11.00"}, Step{Qt::Key_Left, 100, "10.00"},
                             Step{Qt::Key_Down, 110, "11.00"}, Step{Qt::Key_Up, 100, "10.00"},
                             Step{Qt::Key_PageDown, 200, "20.00"},
                             Step{Qt::Key_PageUp, 100, "10.00"}, Step{Qt::Key_Home, 0, "0.00"}}) {
        QTest::keyClick(w.sclPicW(), step.key);
        EXPECT_EQ(w.sclPicW()->value(), step.value) << step.text;
        EXPECT_EQ(text(w.txtPicW()), step.text);
        EXPECT_EQ(w.imgPicture()->mmWidth(), step.value / 10.0f);
    }
    EXPECT_EQ(w.sclPicX()->value(), 50) << "only the focused slider moves";
}

TEST_F(ShownWindow, FocusLossCommits) {
    ASSERT_TRUE(active);
    w.txtPicW()->setFocus(Qt::TabFocusReason);
    w.txtPicW()->setText(QStringLiteral("abc"));
    w.txtPicH()->setFocus(Qt::TabFocusReason);
    // The refused text gives way to the slider's value, still 100, without any key being pressed.
    EXPECT_EQ(text(w.txtPicW()), "10.00");
    w.txtPicH()->setText(QStringLiteral("20"));
    w.txtPicW()->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(w.sclPicH()->value(), 200);
    EXPECT_EQ(text(w.txtPicH()), "20.00");
    EXPECT_EQ(w.imgPicture()->mmHeight(), 20.0f);
}

TEST_F(ShownWindow, FocusSelectsTheWholeText) {
    ASSERT_TRUE(active);
    w.txtPicW()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.txtPicW()->selectedText(), "10.00");
    w.txtPicH()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(w.txtPicH()->selectedText(), "10.00");
    // A click into the box gives it the focus with everything selected.
    QTest::mouseClick(w.txtPicX(), Qt::LeftButton, {}, QPoint(4, w.txtPicX()->height() / 2));
    ASSERT_TRUE(w.txtPicX()->hasFocus());
    // This fixture moves only the width and height sliders, so the left margin still has its
    // starting text "0" and not the two decimals a slider change writes.
    EXPECT_EQ(w.txtPicX()->selectedText(), "0");
    // A second click, in a box that already has the focus, places the cursor as usual.
    QTest::mouseClick(w.txtPicX(), Qt::LeftButton, {}, QPoint(4, w.txtPicX()->height() / 2));
    EXPECT_FALSE(w.txtPicX()->hasSelectedText());
}

TEST_F(LayoutWindow, FocusLeavingForAnotherWindowNeitherCommitsNorSelects) {
    // A message box or another program taking the focus is no focus change within the window.
    w.txtPicW()->setText(QStringLiteral("abc"));
    // The events are sent straight to the box with a chosen reason, so the window need not be
    // shown and the reason is the only thing that differs from the ordinary loss of focus at the
    // end.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.txtPicW(), &out);
    EXPECT_EQ(text(w.txtPicW()), "abc");
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.txtPicW(), &in);
    EXPECT_FALSE(w.txtPicW()->hasSelectedText());
    QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.txtPicW(), &lost);
    // The same event with a Tab reason does commit: "abc" is refused and the box shows the
    // untouched slider's 0 as "0.00".
    EXPECT_EQ(text(w.txtPicW()), "0.00");
}

// --- thumb drags ---------------------------------------------------------------------------

TEST_F(ShownWindow, DraggingTheWidthWithKeepRatioKeepsTheHeightInStepAndReleaseAddsNothing) {
    ASSERT_TRUE(active);
    SetSwitch(LayoutModel::Switch::KeepRatio, 1);
    QScrollBar* bar = w.sclPicW();
    const QPoint start = ThumbRect(bar).center();
    // Taken after the switch is set, so that only the layouts run by the drag are counted.
    const int runs = layoutRuns;
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    int moves = 0;
    for (int dx : {10, 20, 35}) {
        QTest::mouseMove(bar, start + QPoint(dx, 0));
        ++moves;
        const int width = bar->sliderPosition();
        // Guards the checks below, which would prove little if the mouse had not moved the thumb.
        ASSERT_NE(width, 100);
        EXPECT_EQ(bar->value(), 100); // the value proper changes on release
        // The ratio is 4:3 in single precision. A width of 133 gives a height of about 99.75: the
        // height slider takes the rounded 100, while the image keeps the unrounded 9.975 mm.
        const float height = static_cast<float>(width) / 1.3333334f;
        EXPECT_EQ(w.sclPicH()->value(), RoundHalfEven(height)) << width;
        EXPECT_EQ(text(w.txtPicW()), QString::number(width / 10.0, 'f', 2));
        EXPECT_EQ(w.imgPicture()->mmHeight(), static_cast<float>(height / 10.0));
        // One layout for each mouse move, although the height slider changes as well; its own
        // change must not add a second one.
        EXPECT_EQ(layoutRuns - runs, moves);
        EXPECT_EQ(model.skipSizeChange(), 1);
    }
    const int dragged = bar->sliderPosition();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(35, 0));
    EXPECT_EQ(bar->value(), dragged);
    EXPECT_EQ(layoutRuns - runs, moves); // the release's change notification was consumed
    EXPECT_EQ(model.skipSizeChange(), 0);
}

TEST_F(ShownWindow, DragThatEndsWhereItBeganLeavesTheNextChangeWorking) {
    ASSERT_TRUE(active);
    QScrollBar* bar = w.sclPicW();
    bar->setValue(0); // at the left end, the thumb's pixel maps back to exactly 0
    const QPoint start = ThumbRect(bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QTest::mouseMove(bar, start + QPoint(20, 0));
    ASSERT_GT(bar->sliderPosition(), 0);
    // Back at the start, the release leaves the value at 0 and no change notification follows to
    // use up the skip flag. It must be cleared all the same, or the next real change would be
    // swallowed, which the arrow click below would reveal.
    QTest::mouseMove(bar, start);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start);
    ASSERT_EQ(bar->value(), 0);
    EXPECT_EQ(model.skipSizeChange(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // an arrow click
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(text(w.txtPicW()), "1.00");
    EXPECT_EQ(w.imgPicture()->mmWidth(), 1.0f);
}

TEST_F(ShownWindow, DraggingTheLeftMarginMovesTheImageAtEveryStep) {
    ASSERT_TRUE(active);
    QScrollBar* bar = w.sclPicX();
    const QPoint start = ThumbRect(bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    for (int dx : {8, 16, 30}) {
        QTest::mouseMove(bar, start + QPoint(dx, 0));
        const float left = static_cast<float>(bar->sliderPosition() / 10.0);
        // Makes sure that the image is compared at a margin other than zero, its starting place.
        ASSERT_GT(left, 0.0f);
        EXPECT_EQ(w.imgPicture()->mmLeft(), left);
        EXPECT_EQ(text(w.txtPicX()), QString::number(left, 'f', 2));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(30, 0));
    EXPECT_EQ(w.imgPicture()->mmLeft(), static_cast<float>(bar->value() / 10.0));
}

// --- errors in slider handlers -------------------------------------------------------------

// Keep ratio with a picture ratio of zero (a picture without width): every width update
// divides by zero.
class ZeroRatio : public LayoutWindow {
  protected:
    ZeroRatio() {
        GivePicture(0, 30);
        // Set while keep ratio is still off, so this change does not divide and the width is
        // already 100 when the switch goes on.
        w.sclPicW()->setValue(100);
        EXPECT_EQ(ErrorOf([&] { SetSwitch(LayoutModel::Switch::KeepRatio, 1); }),
                  ErrorNumber::DivisionByZero);
        // The failed update is left as far as it had come, with SkipSizeChange standing for
        // the change it expected; a height change takes it.
        EXPECT_EQ(model.skipSizeChange(), 1);
        // Uses up the flag left behind by the failed update, so that the tests start with it at 0
        // and their width changes are not skipped.
        w.sclPicH()->setValue(200);
        EXPECT_EQ(model.skipSizeChange(), 0);
    }
};

// A value set by code has a caller to receive the error, so nothing is shown to the user. The
// slider keeps the new value, since it is stored before the handler fails.
TEST_F(ZeroRatio, ErrorOfASliderSetByCodePropagatesThroughSetValue) {
    EXPECT_EQ(ErrorOf([&] { w.sclPicW()->setValue(500); }), ErrorNumber::DivisionByZero);
    EXPECT_EQ(w.sclPicW()->value(), 500);
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST_F(ZeroRatio, ErrorOfTheUsersSliderActionIsReported) {
    QStringList handlers;
    layout.setHandlerErrorCallback([&](const Error& e, const QString& handler) {
        EXPECT_EQ(e.number(), ErrorNumber::DivisionByZero);
        handlers << handler;
    });
    // Stands for a click on the arrow, an action of the user with no caller to catch the error.
    // The callback gets it with the handler's name, and the slider keeps its step from 100 to 110.
    w.sclPicW()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.sclPicW()->value(), 110);
    EXPECT_EQ(handlers, QStringList{QStringLiteral("sclPicW_Change")});
}

TEST_F(ZeroRatio, ErrorOfACommitIsReportedWithoutTheCallback) {
    // Without a handler-naming callback the window's own error report shows it.
    w.txtPicW()->setText(QStringLiteral("50"));
    QTest::keyClick(w.txtPicW(), Qt::Key_Return);
    ASSERT_EQ(folder.messages().shown.size(), 1u);
    EXPECT_TRUE(folder.messages().shown[0].text.contains(QStringLiteral("0 で除算しました。")));
    // The commit is not undone: 50 mm has already become 500 when the division fails.
    EXPECT_EQ(w.sclPicW()->value(), 500);
}

} // namespace
