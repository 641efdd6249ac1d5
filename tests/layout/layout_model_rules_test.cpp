// The window's layout state without the window: the examples of the layout's rules, run
// through the same procedures the window's controls run.
#include "layout/layout_model.h"
#include "support/case_name.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quorrel::test {
namespace {

using Field = LayoutModel::Field;

struct Step {
    enum Kind { KeepRatio, Fill, Centre, Commit } kind;
    Field field = Field::W;
    double mm = 0;
};

struct ModelCase {
    const char* name;
    std::int16_t paperW, paperH;
    float naturalW, naturalH;
    std::vector<Step> steps;
    const char *x, *y, *w, *h;
    int sliderW, sliderH;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutModelRules : public ::testing::TestWithParam<ModelCase> {
  protected:
    LayoutModelRules() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~LayoutModelRules() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(LayoutModelRules, TextsAndSlidersAsTheRulesGiveThem) {
    const ModelCase& c = GetParam();
    LayoutModel m;
    PaperFacts paper;
    paper.width = c.paperW;
    paper.height = c.paperH;
    m.ShowPaper(paper);
    m.PictureLoaded(c.naturalW, c.naturalH);
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::KeepRatio:
            m.SetSwitch(LayoutModel::Switch::KeepRatio, 1);
            break;
        case Step::Fill:
            m.SetSwitch(LayoutModel::Switch::MaxPrint, 1);
            break;
        case Step::Centre:
            m.SetSwitch(LayoutModel::Switch::Center, 1);
            break;
        case Step::Commit:
            m.Commit(s.field, s.mm);
            break;
        }
    }
    EXPECT_EQ(m.text(Field::X), QString::fromLatin1(c.x));
    EXPECT_EQ(m.text(Field::Y), QString::fromLatin1(c.y));
    EXPECT_EQ(m.text(Field::W), QString::fromLatin1(c.w));
    EXPECT_EQ(m.text(Field::H), QString::fromLatin1(c.h));
    EXPECT_EQ(m.slider(Field::W).value, c.sliderW);
    EXPECT_EQ(m.slider(Field::H).value, c.sliderH);
}

const Step KeepRatio{Step::KeepRatio};
const Step Fill{Step::Fill};
const Step Centre{Step::Centre};
Step Width(double mm) {
    return {Step::Commit, Field::W, mm};
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutModelRules,
    ::testing::Values(
        // The natural size, uncentred: the margins keep the window's first texts.
        ModelCase{"NaturalSize", 210, 297, 56.0f, 37.3f, {}, "0", "0", "56.00", "37.30", 560, 373},
        // R = 4/3, width 100 mm: height 75 mm.
        ModelCase{"KeepRatioWidth",
                  210,
                  297,
                  40.0f,
                  30.0f,
                  {KeepRatio, Width(100)},
                  "0",
                  "0",
                  "100.00",
                  "75.00",
                  1000,
                  750},
        // sclPicW 1001 gives sclPicH 751 (from 750.75); the centre handler's second update
        // writes the width back from 751.
        ModelCase{"CentreRounding",
                  210,
                  297,
                  40.0f,
                  30.0f,
                  {KeepRatio, Width(100.1), Centre},
                  "54.93",
                  "110.95",
                  "100.13",
                  "75.10",
                  1001,
                  751},
        // Fill, centred, a picture wider than the paper: a negative margin.
        ModelCase{"FillWiderThanPaper",
                  210,
                  297,
                  40.0f,
                  30.0f,
                  {KeepRatio, Fill, Centre, Width(300)},
                  "-45.00",
                  "36.00",
                  "300.00",
                  "225.00",
                  3000,
                  2250},
        // Without keep-ratio a width beyond the paper is refused: the text returns.
        ModelCase{"RefusedWidth",
                  210,
                  297,
                  40.0f,
                  30.0f,
                  {Width(211)},
                  "0",
                  "0",
                  "40.00",
                  "30.00",
                  400,
                  300}),
    CaseName());

} // namespace
} // namespace quorrel::test
