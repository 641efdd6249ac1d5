// The window against its layout model: the same random sequence of a user's clicks on the
// switches, slider moves (keys, arrows, the track, thumb drags), typed values (committed by
// Enter or by leaving the box) and the program's paper changes and picture loads, driven once
// through the real window and once through a LayoutModel of its own. After every step every
// control shows what the model holds: values, maxima, thumb positions, texts, switches, what is
// enabled, the preview image, the paper and its caption, and the errors reported.
#include "layout_window.h"

#include "layout/layout_text.h"
#include "support/case_name.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <optional>
#include <random>
#include <sstream>
#include <vector>

using namespace quorrel;
using namespace quorrel::test;

namespace {

using Field = LayoutModel::Field;
using Switch = LayoutModel::Switch;

struct Size {
    float width, height;
};

struct DifferentialCase {
    const char* name;
    unsigned seed;
    PaperFacts paper;
    Size picture;
    std::int16_t center, keepRatio, maxPrint; // as a settings file restores them
    int steps;
};

// GoogleTest calls this to print the parameter of a failing case; the seed identifies the random
// sequence.
void PrintTo(const DifferentialCase& c, std::ostream* os) {
    *os << c.name << " (seed " << c.seed << ")";
}

// Papers and pictures the program's own steps switch to in the middle of a sequence.
const PaperFacts kPapers[] = {{210, 297, 9, 1},   {297, 210, 9, 2}, {89, 127, 281, 1},
                              {100, 148, 263, 1}, {297, 420, 8, 1}, {1000, 60, 256, 2}};
// Sizes in millimetres, chosen with extremes: one below a millimetre, very tall and very wide
// ones, and several larger than some of the papers.
const Size kPictures[] = {{55.97f, 37.31f}, {37.31f, 55.97f}, {300, 200},    {10, 200},
                          {100, 100},       {210, 297},       {0.35f, 0.7f}, {800, 20}};

// Holds two models that must never meet: the fixture's own model, which works the window, and the
// reference, which gets the same steps as plain calls. Each step acts on the window first and then
// repeats the act on the reference, in the order in which the window's events occur.
class Differential : public LayoutWindow, public ::testing::WithParamInterface<DifferentialCase> {
  protected:
    // The reference starts with the paper size of the window's model, and the generator takes its
    // seed from the case, so a failing sequence can be run again with the same build.
    Differential() : reference(model.paperWidth(), model.paperHeight()), random(GetParam().seed) {
        // Collects the errors of the user's actions by number, so that they can be compared with
        // those the reference throws.
        layout.setHandlerErrorCallback(
            [this](const Error& e, const QString&) { windowErrors.push_back(e.number()); });
        w.show();
        w.activateWindow();
        active = QTest::qWaitForWindowActive(&w);
    }

    QScrollBar* slider(Field f) const {
        // The enumerator serves as the index, so this order must match that of LayoutModel::Field.
        return std::array{w.sclPicX(), w.sclPicY(), w.sclPicW(), w.sclPicH()}[static_cast<int>(f)];
    }
    QLineEdit* box(Field f) const {
        return std::array{w.txtPicX(), w.txtPicY(), w.txtPicW(), w.txtPicH()}[static_cast<int>(f)];
    }
    QCheckBox* box(Switch s) const {
        return std::array<QCheckBox*, 3>{w.chkCenter(), w.chkKeepRatio(),
                                         w.chkMaxPrint()}[static_cast<int>(s)];
    }

    // The reference model's call; an error is what the window reports for the user's action.
    template <typename F> void OnReference(F&& call) {
        try {
            call();
        } catch (const Error& e) {
            referenceErrors.push_back(e.number());
        }
    }
    // The program's own step on the window: its error reaches the caller.
    template <typename F> void OnWindow(F&& call) {
        try {
            call();
        } catch (const Error& e) {
            windowErrors.push_back(e.number());
        }
    }

    // The window moves the focus to another control: the text box that had it commits.
    void FocusLeavesText() {
        // Called after the window's focus has moved, which made the real box commit. Clearing the
        // field afterwards keeps the reference from committing the same text again at the next
        // change of focus.
        if (focusedText)
            OnReference([&] { reference.Commit(*focusedText); });
        focusedText.reset();
    }

    bool Enabled(Field f) const {
        // Width and height can be used at any time; the two margins only while the reference says
        // so.
        return f == Field::W || f == Field::H || reference.marginsEnabled();
    }

    // Gives 0 to count - 1, so count must be at least 1. Adding, removing or reordering draws
    // changes every later step of the sequence for a given seed.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    void ClickSwitch(std::ostringstream& log) {
        const Switch s = std::array{Switch::Center, Switch::KeepRatio, Switch::MaxPrint}[Pick(3)];
        log << "click switch " << static_cast<int>(s);
        // Returns before the focus is touched on either side, so a text that has been typed but
        // not committed stays pending.
        if (s == Switch::MaxPrint && !reference.fillEnabled())
            return; // a disabled box takes neither the click nor the focus
        QCheckBox* b = box(s);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        // The mouse press moves the focus before the release toggles the box, so the pending text
        // is committed on the reference before the click.
        FocusLeavesText();
        OnReference([&] { reference.Click(s); });
    }

    void MoveSlider(Field f, std::ostringstream& log) {
        QScrollBar* bar = slider(f);
        const Qt::Key keys[] = {Qt::Key_Right,  Qt::Key_Left, Qt::Key_PageDown,
                                Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[Pick(6)];
        log << "key " << key << " on slider " << static_cast<int>(f);
        bar->setFocus(Qt::TabFocusReason);
        FocusLeavesText();
        // Where the key takes the value, once the text box has committed.
        const LayoutModel::Slider& s = reference.slider(f);
        // The target may lie outside the range: Page Up from 50 gives -50. The real slider stops
        // at 0, and the comparison after the step requires the reference to end there too.
        const int to = key == Qt::Key_Right      ? s.value + 10
                       : key == Qt::Key_Left     ? s.value - 10
                       : key == Qt::Key_PageDown ? s.value + 100
                       : key == Qt::Key_PageUp   ? s.value - 100
                       : key == Qt::Key_Home     ? 0
                                                 : s.maximum;
        QTest::keyClick(bar, key);
        OnReference([&] { reference.SetSlider(f, to); });
    }

    void DragSlider(Field f, std::ostringstream& log) {
        QScrollBar* bar = slider(f);
        // The focus first, so that the text box's commit has moved the thumb before the press.
        bar->setFocus(Qt::TabFocusReason);
        FocusLeavesText();
        const QPoint start = ThumbRect(bar).center();
        log << "drag slider " << static_cast<int>(f);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QPoint at = start;
        for (int move = Pick(4) + 1; move > 0; --move) {
            // Moves the pointer by -30 to 30 pixels from where it last was, so a drag can turn
            // back or end where it began.
            at.rx() += Pick(61) - 30;
            QTest::mouseMove(bar, at);
            log << " to " << bar->sliderPosition();
            // The reference knows no pixels, so it is told the position the real thumb reached;
            // what is compared is all that follows from that position.
            OnReference([&] { reference.Drag(f, bar->sliderPosition()); });
            // Compared during the drag as well, because the position already differs from the
            // value then and the two meet again only on release.
            Compare(log);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        OnReference([&] { reference.EndDrag(f); });
    }

    QString RandomText(Field f) {
        const double limit = reference.slider(f).maximum / 10.0;
        // Reaches past both ends so that refusals occur: a maximum of 2100 gives a limit of 210 mm
        // and numbers from -10 to 230.
        std::uniform_real_distribution<double> mm(-10.0, limit + 20.0);
        switch (Pick(8)) {
        case 0:
            return QStringLiteral("abc");
        case 1:
            return QStringLiteral("0");
        case 2:
            return QString();
        case 3: // at the slider's value: no change, the text stays as typed
            // Without trailing zeros, so that a rewritten text would be noticed: a slider at 123
            // gives "12.3" here, while a change would write "12.30".
            return QString::number(reference.slider(f).value / 10.0, 'g', 6);
        case 4:
            return QString::number(limit, 'f', 1);
        case 5:
            return QString::number(mm(random), 'f', 3);
        default:
            return QString::number(mm(random), 'f', 2);
        }
    }

    void TypeText(Field f, std::ostringstream& log) {
        QLineEdit* text = box(f);
        const QString typed = RandomText(f);
        // In one case out of four the text is left uncommitted until the focus moves on, possibly
        // several steps later.
        const bool enter = Pick(4) != 0;
        log << "type \"" << typed.toStdString() << "\" into " << static_cast<int>(f)
            << (enter ? " and Enter" : "");
        // Typing again into the box that has the focus moves no focus, so nothing is committed in
        // between.
        if (focusedText != f) {
            text->setFocus(Qt::TabFocusReason);
            FocusLeavesText();
        }
        // Clears the box by keyboard whatever it held; otherwise new characters could join the old
        // text, and an empty new text would leave it standing.
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClicks(text, typed);
        if (enter)
            QTest::keyClick(text, Qt::Key_Return);
        // Set even after Enter, because the box keeps the focus and will commit once more when it
        // loses it.
        focusedText = f;
        OnReference([&] { reference.Type(f, typed); });
        if (enter)
            OnReference([&] { reference.Commit(f); });
    }

    void ProgramStep(std::ostringstream& log) {
        // These steps leave the focus alone, so a pending text lives through a change of paper or
        // picture and is committed later against the new limits.
        if (Pick(2) == 0) {
            const PaperFacts& paper = kPapers[Pick(std::size(kPapers))];
            log << "paper " << paper.width << " x " << paper.height;
            OnWindow([&] { model.ShowPaper(paper); });
            OnReference([&] { reference.ShowPaper(paper); });
        } else {
            const Size& picture = kPictures[Pick(std::size(kPictures))];
            log << "picture " << picture.width << " x " << picture.height;
            OnWindow([&] { model.PictureLoaded(picture.width, picture.height); });
            OnReference([&] { reference.PictureLoaded(picture.width, picture.height); });
        }
    }

    void Step(std::ostringstream& log) {
        // Out of 20 draws, 4 click a switch, 5 press a key on a slider, 3 drag, 7 type and 1 is a
        // step of the program.
        const int kind = Pick(20);
        const auto field = [this] {
            Field f = std::array{Field::X, Field::Y, Field::W, Field::H}[Pick(4)];
            // A disabled margin gives no field; the step then does nothing, but the window is
            // still compared.
            return Enabled(f) ? std::optional(f) : std::nullopt;
        };
        if (kind < 4) {
            ClickSwitch(log);
        } else if (kind < 9) {
            if (const auto f = field())
                MoveSlider(*f, log);
        } else if (kind < 12) {
            if (const auto f = field())
                DragSlider(*f, log);
        } else if (kind < 19) {
            if (const auto f = field())
                TypeText(*f, log);
        } else {
            ProgramStep(log);
        }
    }

    // Every control shows what the reference model holds.
    void Compare(const std::ostringstream& log) {
        const std::string at = log.str();
        for (Field f : {Field::X, Field::Y, Field::W, Field::H}) {
            const LayoutModel::Slider& s = reference.slider(f);
            ASSERT_EQ(slider(f)->value(), s.value) << at;
            ASSERT_EQ(slider(f)->maximum(), s.maximum) << at;
            ASSERT_EQ(slider(f)->sliderPosition(), s.position) << at;
            ASSERT_EQ(box(f)->text(), reference.text(f)) << at;
            ASSERT_EQ(slider(f)->isEnabled(), Enabled(f)) << at;
            ASSERT_EQ(box(f)->isEnabled(), Enabled(f)) << at;
        }
        // The model's 0, 1 and 2 index this table. A cast would not do, since in Qt's enumeration
        // the partly checked state is 1 and the checked one 2.
        const std::array states{Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
        for (Switch s : {Switch::Center, Switch::KeepRatio, Switch::MaxPrint})
            ASSERT_EQ(box(s)->checkState(), states[reference.switchValue(s)]) << at;
        ASSERT_EQ(w.chkMaxPrint()->isEnabled(), reference.fillEnabled()) << at;
        const LayoutModel::Rectangle& r = reference.image();
        ASSERT_EQ(imageMm(), QRectF(r.left, r.top, r.width, r.height)) << at;
        ASSERT_EQ(w.picPaper()->scaleWidth(), reference.paperWidth()) << at;
        ASSERT_EQ(w.picPaper()->scaleHeight(), reference.paperHeight()) << at;
        ASSERT_EQ(w.lblPaperSize()->text(), reference.paperCaption()) << at;
        ASSERT_EQ(model.skipSizeChange(), reference.skipSizeChange()) << at;
        // Both lists grow over the whole run and are compared in full, so an error raised on one
        // side only, or in another order, fails at the step where it happens.
        ASSERT_EQ(windowErrors, referenceErrors) << at;
    }

    LayoutModel reference;
    std::mt19937 random;
    // The text box that has the focus in the window, or nothing; it tells the reference which text
    // a change of focus commits.
    std::optional<Field> focusedText;
    std::vector<std::int32_t> windowErrors, referenceErrors;
    bool active = false;
};

TEST_P(Differential, TheWindowShowsItsModelAfterEveryStep) {
    ASSERT_TRUE(active);
    const DifferentialCase& c = GetParam();
    // The start-up restores the switches, the paper preview shows the paper, a picture loads.
    std::ostringstream setup;
    setup << "setup";
    for (const auto& restored :
         {std::pair{Switch::Center, c.center}, std::pair{Switch::KeepRatio, c.keepRatio},
          std::pair{Switch::MaxPrint, c.maxPrint}}) {
        OnWindow([&] { model.SetSwitch(restored.first, restored.second); });
        OnReference([&] { reference.SetSwitch(restored.first, restored.second); });
    }
    OnWindow([&] { model.ShowPaper(c.paper); });
    OnReference([&] { reference.ShowPaper(c.paper); });
    // Only the window's preview gets pixels; the picture's size in millimetres reaches both models
    // through PictureLoaded.
    w.imgPicture()->setPicture(QImage(40, 30, QImage::Format_RGB32));
    OnWindow([&] { model.PictureLoaded(c.picture.width, c.picture.height); });
    OnReference([&] { reference.PictureLoaded(c.picture.width, c.picture.height); });
    // A failed assertion inside Compare leaves only Compare itself, so this wrapper is needed to
    // stop the test at the first difference.
    ASSERT_NO_FATAL_FAILURE(Compare(setup));

    for (int step = 1; step <= c.steps; ++step) {
        // A new log for each step keeps the failure message down to the step that went wrong.
        std::ostringstream log;
        log << "step " << step << ": ";
        Step(log);
        ASSERT_NO_FATAL_FAILURE(Compare(log));
    }
}

// The three numbers after the picture are the centre, keep ratio and fill switches, where 2 means
// grayed; the last is the number of steps.
INSTANTIATE_TEST_SUITE_P(
    Layout, Differential,
    ::testing::Values(
        DifferentialCase{"A4WidePicture", 1, {210, 297, 9, 1}, {55.97f, 37.31f}, 0, 0, 0, 600},
        DifferentialCase{"A4KeepRatioCentred", 2, {210, 297, 9, 1}, {55.97f, 37.31f}, 1, 1, 0, 600},
        DifferentialCase{"LandscapeTallFill", 3, {297, 210, 9, 2}, {37.31f, 55.97f}, 0, 1, 1, 600},
        DifferentialCase{"PhotoLargerThanPaper", 4, {89, 127, 281, 1}, {300, 200}, 1, 1, 1, 600},
        DifferentialCase{"GrayedSwitches", 5, {100, 148, 263, 1}, {100, 100}, 2, 2, 2, 600},
        DifferentialCase{"VeryTallPictureFill", 6, {210, 297, 9, 1}, {10, 200}, 0, 1, 0, 600},
        DifferentialCase{"PaperRatio", 7, {210, 297, 9, 1}, {210, 297}, 1, 0, 1, 600},
        DifferentialCase{"LongPaperWidePicture", 8, {1000, 60, 256, 2}, {800, 20}, 0, 1, 1, 600}),
    CaseName());

} // namespace
