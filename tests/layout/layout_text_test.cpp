// The widget-free number rules of the layout: the "Fixed" text, reading a text back, the
// commit rule, divisions and single precision.
#include "common/error_numbers.h"
#include "layout/layout_math.h"
#include "layout/layout_text.h"
#include "layout/size_limits.h"
#include "platform/system/error.h"
#include "support/case_name.h"
#include "support/error_of.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ErrorOf;

namespace {

// Sets the user's locale for one test and restores it afterwards.
class UserLocale {
  public:
    // Qt's default locale is shared by the whole process, and a QLocale made without arguments
    // takes it, so the object must exist before the number functions run.
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Goes back to the system locale, not to the default found on entry, so these objects must not
    // be nested.
    ~UserLocale() { QLocale::setDefault(QLocale::system()); }
};

// The expected text is UTF-16 so that a separator outside Latin-1, such as U+066B, can be written
// in the table.
struct FixedCase {
    const char* name;
    const char* locale;
    double value;
    const char16_t* text;
};

class FixedText : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedText, TwoDecimalsNoGroupingLocaleSeparator) {
    const FixedCase& c = GetParam();
    UserLocale locale{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(FormatFixed(c.value), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, FixedText,
    ::testing::Values(FixedCase{"TwoDecimals", "en_US", 12.3, u"12.30"},
                      FixedCase{"Zero", "en_US", 0.0, u"0.00"},
                      FixedCase{"NoGrouping", "en_US", 1234.5, u"1234.50"},
                      FixedCase{"Negative", "en_US", -45.0, u"-45.00"},
                      FixedCase{"BelowOne", "en_US", 0.5, u"0.50"},
                      // a small negative value that rounds to zero is plain zero
                      FixedCase{"SmallNegativeIsZero", "en_US", -0.001, u"0.00"},
                      FixedCase{"NegativeZero", "en_US", -0.0, u"0.00"},
                      FixedCase{"NegativeJustRoundingToZero", "en_US", -0.004999, u"0.00"},
                      FixedCase{"NegativeRoundingToMinusOneHundredth", "en_US", -0.0051, u"-0.01"},
                      // the single-precision width of the 1001 -> 751 chain
                      FixedCase{"SinglePrecisionWidth", "en_US", 100.13333892822266, u"100.13"},
                      FixedCase{"Japanese", "ja_JP", 75.1, u"75.10"},
                      FixedCase{"GermanComma", "de_DE", 12.3, u"12,30"},
                      FixedCase{"GermanNegativeNoGrouping", "de_DE", -1234.5, u"-1234,50"},
                      FixedCase{"SwedishNegative", "sv_SE", -45.0, u"-45,00"},
                      FixedCase{"ArabicDecimalSeparator", "ar_EG", 12.3, u"12\u066B30"}),
    CaseName());

// Every text the layout writes reads back as the same number, in every locale, since the
// print job and the centre switch read the texts back.
TEST(LayoutText, WrittenTextReadsBackInEveryLocale) {
    for (const char* name :
         {"en_US", "de_DE", "fr_CH", "sv_SE", "ar_EG", "fa_IR", "ja_JP", "hi_IN", "de_CH"}) {
        UserLocale locale{QLocale(QString::fromLatin1(name))};
        // None of the values has more than two decimals, so the fixed text loses nothing and the
        // tolerance covers only binary representation. 1234.56 would show a group separator, -45.0
        // the locale's minus sign, and 3276.7 is the 16-bit maximum 32767 in tenths.
        for (double v : {0.0, 12.3, -45.0, 1234.56, 3276.7}) {
            // Not a number when nothing is read: never near.
            const double read = ReadLocaleNumber(FormatFixed(v)).value_or(std::nan(""));
            EXPECT_NEAR(read, v, 1e-9) << name << " " << v;
        }
    }
}

TEST(LayoutText, ReadsOnlyFiniteNumbersOfTheUserLocale) {
    UserLocale locale{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(ReadLocaleNumber(QStringLiteral(" 12,5 ")), 12.5);
    // In German the point groups thousands, so this is refused; reading it as 125 would make the
    // size ten times too large.
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("12.5")).has_value());
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("")).has_value());
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("abc")).has_value());
    // Words for infinity and NaN must count as unreadable: NaN compares false with every limit, so
    // range checks alone do not reliably stop it.
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("inf")).has_value());
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("nan")).has_value());
    // Full-width forms read as the plain ones, with the locale's own separator.
    EXPECT_EQ(ReadLocaleNumber(QStringLiteral("１２，５")), 12.5);
    EXPECT_FALSE(ReadLocaleNumber(QStringLiteral("１２．５")).has_value());
}

// The text is in millimetres, while the maximum and the expected value are slider units, tenths of
// a millimetre.
struct AcceptCase {
    const char* name;
    const char* text;
    int maximum;
    int expected; // -1: refused
};

class CommitRule : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(CommitRule, AcceptsAboveZeroUpToTheMaximumTiesToEven) {
    UserLocale locale{QLocale(QStringLiteral("en_US"))};
    const AcceptCase& c = GetParam();
    // The limits apply before rounding. "210.01" is 2100.1 tenths and is refused, although it
    // would round to the permitted 2100; "0.04" is 0.4 tenths, above zero, and so is accepted as
    // 0.
    const std::optional<std::int16_t> value =
        AcceptedSliderValue(QString::fromLatin1(c.text), c.maximum);
    // An accepted value comes from a number above zero and cannot be negative, which leaves -1
    // free to mark a refusal.
    if (c.expected < 0)
        EXPECT_FALSE(value.has_value()) << c.text;
    else
        EXPECT_EQ(value, std::optional<std::int16_t>(c.expected)) << c.text;
}

// 12.25 and 12.75 are exact in binary, so 122.5 and 127.5 are true ties and go to the even
// neighbours 122 and 128. Huge numbers are refused like other values out of range, without raising
// an error.
INSTANTIATE_TEST_SUITE_P(
    Layout, CommitRule,
    ::testing::Values(
        AcceptCase{"RoundsDown", "12.34", 2100, 123},
        AcceptCase{"TieToEvenDown", "12.25", 2100, 122},
        AcceptCase{"TieToEvenUp", "12.75", 2100, 128}, AcceptCase{"OneDecimal", "12.3", 2100, 123},
        AcceptCase{"AboveZeroRoundsToZero", "0.04", 2100, 0},
        AcceptCase{"Maximum", "210", 2100, 2100}, AcceptCase{"AboveTheMaximum", "210.01", 2100, -1},
        AcceptCase{"Zero", "0", 2100, -1}, AcceptCase{"Negative", "-5", 2100, -1},
        AcceptCase{"NotANumber", "abc", 2100, -1}, AcceptCase{"Empty", "", 2100, -1},
        AcceptCase{"Huge", "1e300", 2100, -1}, AcceptCase{"HugeNegative", "-1e300", 2100, -1},
        AcceptCase{"LargestSliderValue", "3276.7", 32767, 32767}),
    CaseName());

// Unlike the commit rule, a margin below zero becomes 0 instead of being refused, and unreadable
// or too large text raises an error. Negative margins do occur: a centred picture wider than the
// paper has one.
TEST(LayoutText, MarginTextBecomesASliderValue) {
    UserLocale locale{QLocale(QStringLiteral("en_US"))};
    EXPECT_EQ(MarginSliderValue(QStringLiteral("36.00")), 360);
    EXPECT_EQ(MarginSliderValue(QStringLiteral("-45.00")), 0);
    EXPECT_EQ(MarginSliderValue(QStringLiteral("0.04")), 0);
    EXPECT_EQ(MarginSliderValue(QStringLiteral("12.25")), 122); // ties to even
    // 3276.8 mm is 32768 tenths, one more than a signed 16-bit slider value can hold.
    EXPECT_EQ(ErrorOf([] { MarginSliderValue(QStringLiteral("3276.8")); }), ErrorNumber::Overflow);
    // 1e39 is beyond single precision, whose largest value is about 3.4e38, and must give the same
    // error number.
    EXPECT_EQ(ErrorOf([] { MarginSliderValue(QStringLiteral("1e39")); }), ErrorNumber::Overflow);
    EXPECT_EQ(ErrorOf([] { MarginSliderValue(QStringLiteral("abc")); }), ErrorNumber::TypeMismatch);
}

TEST(LayoutMath, DivisionByZeroIsAnError) {
    EXPECT_EQ(Divide(3, 2), 1.5);
    EXPECT_EQ(ErrorOf([] { Divide(1, 0); }), ErrorNumber::DivisionByZero);
    // Zero over zero has its own error number, so a check of the divisor alone is not enough.
    EXPECT_EQ(ErrorOf([] { Divide(0, 0); }), ErrorNumber::Overflow);
    // The paper ratio is width over height, so a zero height is what fails here.
    EXPECT_EQ(ErrorOf([] { PaperInTenths(210, 0); }), ErrorNumber::DivisionByZero);
}

// Follows one rounding chain: 1001 / r is 750.75, the slider takes 751, and 751 * r gives
// 1001.33337, or 100.133339 mm. The comparisons are exact, so results must be rounded to float:
// 1000 / r in double precision is about 749.99998, not 750.
TEST(LayoutMath, SinglePrecisionResults) {
    const float r = 1.3333334f;
    EXPECT_EQ(HeightForWidth(1000, r), 750.0f);
    EXPECT_EQ(HeightForWidth(1001, r), 750.75f);
    EXPECT_EQ(WidthForHeight(751, r), 1001.33337f);
    EXPECT_EQ(TenthsToMm(1001.33337f), 100.133339f);
    EXPECT_EQ(CentredMargin(210, 300), -45.0f);
    const PaperTenths a4 = PaperInTenths(210, 297);
    EXPECT_EQ(a4.width, 2100);
    EXPECT_EQ(a4.height, 2970);
    // The quotient is formed in double and then narrowed; without the cast the double would differ
    // from the stored float.
    EXPECT_EQ(a4.ratio, static_cast<float>(2100.0 / 2970.0));
    // The product exceeds the largest float and must raise an error instead of returning infinity.
    EXPECT_EQ(ErrorOf([r] { WidthForHeight(std::numeric_limits<float>::max(), r); }),
              ErrorNumber::Overflow);
}

} // namespace
