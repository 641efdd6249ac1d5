/*
 * Checks the filter text made from a plug-in catalogue, a chain of descriptions and patterns split
 * by bars, and its conversion into Qt's name filters. The first half builds real catalogues from
 * scripted plug-ins, while the second feeds fixed texts to QtNameFilters.
 */
#include "common/error_numbers.h"
#include "picture/picture_filter.h"
#include "picture/plugin_catalogue.h"
#include "picture/rendlet_binding.h"
#include "platform/dialogs/open_dialog.h"
#include "plugin_folder.h"
#include "support/case_name.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ErrorOf;
using quorrel::test::PluginFolder;

namespace {

// Each pair is a scripted variant and the file name it gets in the folder.
QString FilterOfFolder(const std::vector<std::pair<QString, QString>>& plugins) {
    PluginFolder folder;
    for (const auto& [variant, name] : plugins)
        folder.addScripted(variant, name);
    PluginCatalogue catalogue;
    test::BuildInProcess(catalogue, folder.path(), ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR)));
    return PictureFilter(catalogue);
}

// A catalogue without plug-ins still has one row with an empty extension, which yields the lone
// "*." at the end of the list.
TEST(PictureFilter, WithoutPluginsEndsWithTheEmptyRowsPattern) {
    EXPECT_EQ(FilterOfFolder({}),
              QStringLiteral("全ての画像ファイル|*.bmp; *.dib; *.gif; *.jpg; *.jpeg; *.|"
                             "全てのファイル(*.*)|*.*"));
}

// Duplicates stay: a.spi gives pic and pi, b.spi gives pic again, so "*.pic" appears twice.
TEST(PictureFilter, OnePatternPerCatalogueRowInOrder) {
    EXPECT_EQ(FilterOfFolder({{QStringLiteral("pic_pi"), QStringLiteral("a.spi")},
                              {QStringLiteral("pic"), QStringLiteral("b.spi")}}),
              QStringLiteral("全ての画像ファイル|*.bmp; *.dib; *.gif; *.jpg; *.jpeg; *.pic; *.pi; "
                             "*.pic|全てのファイル(*.*)|*.*"));
}

TEST(PictureFilter, CatalogueNeverBuiltIsSubscriptOutOfRange) {
    EXPECT_EQ(ErrorOf([] { PictureFilter(PluginCatalogue()); }), ErrorNumber::SubscriptOutOfRange);
}

struct NameFilterCase {
    const char* name;
    const char* filter;
    QStringList expected;
};

class QtNameFilterForms : public ::testing::TestWithParam<NameFilterCase> {};

// The "; " between patterns becomes a blank and the list goes into parentheses. A description that
// already ends with its pattern in parentheses is expected unchanged.
TEST_P(QtNameFilterForms, GiveDescriptionAndPatterns) {
    EXPECT_EQ(QtNameFilters(QString::fromUtf8(GetParam().filter)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, QtNameFilterForms,
    ::testing::Values(
        NameFilterCase{
            "PictureFilter",
            "全ての画像ファイル|*.bmp; *.dib; *.gif; *.jpg; *.jpeg; *.pic; *.pi|"
            "全てのファイル(*.*)|*.*",
            {QStringLiteral("全ての画像ファイル (*.bmp *.dib *.gif *.jpg *.jpeg *.pic *.pi)"),
             QStringLiteral("全てのファイル(*.*)")}},
        NameFilterCase{"EmptyExtensionStays", "A|*.bmp; *.", {QStringLiteral("A (*.bmp *.)")}},
        NameFilterCase{"DescriptionWithoutPatterns", "A", {QStringLiteral("A ()")}},
        NameFilterCase{"Empty", "", {}}),
    CaseName());

} // namespace
