/*
 * Builds plug-in catalogues from folders of scripted plug-ins and checks the rows, their order and
 * the error raised. The plug-ins are asked through a PluginCalls object, either in this process or
 * in host processes, and the table-driven cases demand the same outcome from both. Further tests
 * cover the limit on rows, rebuilding, hosts asked side by side, and the system code set. The
 * start-up tests take the whole path instead: settings are written, Form_Load runs, and the error
 * report is read from the recorded messages. Throughout, a failing build keeps the rows found
 * before the failure.
 */
#include "common/error_numbers.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "picture/plugin_host_process.h"
#include "picture/rendlet_binding.h"
#include "platform/system/debug_log.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/text_codec.h"
#include "plugin_folder.h"
#include "support/case_name.h"
#include "support/program_folder.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace quorrel;
using quorrel::test::CaseAndWayName;
using quorrel::test::CaseName;
using quorrel::test::IsLibraryLoaded;
using quorrel::test::PluginFolder;

namespace {

RendletBinding& Rendlet() {
    return ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR));
}

// The plug-ins asked in this process, as the bridge's own tests do, or each in a host process
// as the program asks them.
enum class Calls { InProcess, Host };

// The log and the limits matter only to the host variant; the in-process one ignores them. The log
// is passed as a plain pointer, so it stays the caller's and has to outlive the calls.
std::unique_ptr<PluginCalls> MakeCalls(Calls calls, const DebugLog* log = nullptr,
                                       PluginHostLimits limits = {}) {
    if (calls == Calls::InProcess)
        return std::make_unique<InProcessPluginCalls>(Rendlet());
    return std::make_unique<HostPluginCalls>(QStringLiteral(QUORREL_BIN_DIR), log, limits);
}

// Used both as the template argument that names the test cases and as the hint in failure
// messages.
const char* CallsName(Calls calls) {
    return calls == Calls::InProcess ? "InProcess" : "Host";
}

// The table's rows as "<file> <extension>", in their order.
std::vector<std::string> RowTexts(const PluginCatalogue& catalogue) {
    std::vector<std::string> rows;
    rows.reserve(catalogue.PluginTable.size());
    for (const PluginRow& row : catalogue.PluginTable)
        rows.push_back((row.fileName + u' ' + row.extension).toStdString());
    return rows;
}

// Files are created in the order listed, which need not be the order in which the build meets
// them.
struct FolderFile {
    const char* name;    // name in the plug-in folder
    const char* variant; // scripted plug-in variant; null: a text file that is no library
};

// Selects the path given to the build: the folder itself, a subfolder of it that doesn't exist, or
// an empty text.
enum class Place { Folder, MissingFolder, EmptyPath };

struct Row {
    const char* fileName;
    const char* extension;
};

// The rows are checked for failing builds too, so a case with an error lists what must remain in
// the table.
struct CatalogueCase {
    const char* name;
    Place place;
    std::vector<FolderFile> files;
    std::int32_t error; // 0: the build succeeds
    std::vector<Row> rows;
};

class BuildPluginTable : public ::testing::TestWithParam<std::tuple<CatalogueCase, Calls>> {};

TEST_P(BuildPluginTable, FillsTheTableFromTheFolder) {
    const CatalogueCase& c = std::get<0>(GetParam());
    const auto calls = MakeCalls(std::get<1>(GetParam()));
    PluginFolder folder;
    for (const FolderFile& f : c.files) {
        if (f.variant)
            folder.addScripted(QString::fromUtf8(f.variant), QString::fromUtf8(f.name));
        else
            folder.addFile(QString::fromUtf8(f.name), "this is not a library\n");
    }
    QString pluginPath = folder.path();
    if (c.place == Place::MissingFolder)
        pluginPath += QStringLiteral("/missing");
    if (c.place == Place::EmptyPath) {
        pluginPath.clear();
        if (!FindNormalFiles(QStringLiteral("/*.spi")).isEmpty())
            GTEST_SKIP() << "the root folder holds plug-ins";
    }

    PluginCatalogue catalogue;
    // Stays 0 unless the build throws, so one comparison covers both success and failure.
    std::int32_t error = 0;
    try {
        catalogue.BuildPluginTable(pluginPath, *calls);
    } catch (const Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, c.error);
    // Holds after a failed build as well: the catalogue counts as built even if it is incomplete.
    EXPECT_TRUE(catalogue.built());
    // Fatal on purpose, because the loop below indexes the table by the number of expected rows.
    ASSERT_EQ(catalogue.PluginTable.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(catalogue.PluginTable[i].fileName, QString::fromUtf8(c.rows[i].fileName))
            << "row " << i;
        EXPECT_EQ(catalogue.PluginTable[i].extension, QString::fromUtf8(c.rows[i].extension))
            << "row " << i;
    }
    // Every plug-in is unloaded after its scan, a failed one too.
    for (const FolderFile& f : c.files)
        EXPECT_FALSE(IsLibraryLoaded(folder.file(QString::fromUtf8(f.name)))) << f.name;
}

// A built table is never without rows: when nothing was found it holds one row with both texts
// empty. It has to be defined above CatalogueCases, which copies it while being initialized.
const std::vector<Row> NoRows = {{"", ""}};

// An extension is its pattern without the first two characters, so "*.*" leaves "*", a pattern of
// two characters leaves an empty extension, and one of a single character is an error. A failure
// ends the build: with c.spi being no library, the rows of a.spi and b.spi stay and d.spi adds
// none. If the very first plug-in fails, the empty starting row is still there, hence NoRows in
// those cases.
const std::vector<CatalogueCase> CatalogueCases = {
    CatalogueCase{"EmptyFolder", Place::Folder, {}, 0, NoRows},
    CatalogueCase{"MissingFolder", Place::MissingFolder, {}, 0, NoRows},
    CatalogueCase{"EmptyPluginPath", Place::EmptyPath, {}, 0, NoRows},
    CatalogueCase{"PatternsOfTwoItemsInOrderLowerCased",
                  Place::Folder,
                  {{"ifmag.spi", "pic_pi_mag"}},
                  0,
                  {{"ifmag.spi", "pic"}, {"ifmag.spi", "pi"}, {"ifmag.spi", "mag"}}},
    CatalogueCase{"ArchivePluginAddsNoRows",
                  Place::Folder,
                  {{"axlzh.spi", "archive"}, {"ifpng.spi", "png"}},
                  0,
                  {{"ifpng.spi", "png"}}},
    CatalogueCase{"TwoPluginsForOneExtensionInListingOrder",
                  Place::Folder,
                  {{"b.spi", "pic"}, {"a.spi", "pic"}},
                  0,
                  {{"a.spi", "pic"}, {"b.spi", "pic"}}},
    CatalogueCase{"StarPatternsLoseTheirFirstTwoCharacters",
                  Place::Folder,
                  {{"star.spi", "star"}},
                  0,
                  {{"star.spi", "*"}, {"star.spi", ""}}},
    CatalogueCase{"VersionIsUpperCasedAndMayBeShort",
                  Place::Folder,
                  {{"low.spi", "lower_version"}, {"short.spi", "short_version"}},
                  0,
                  {{"low.spi", "low"}, {"short.spi", "sv"}}},
    CatalogueCase{"HiddenPluginIsSkipped",
                  Place::Folder,
                  {{".x.spi", "pic"}, {"a.SPI", "png"}},
                  0,
                  {{"a.SPI", "png"}}},
    CatalogueCase{"NotALibraryAfterTwoGoodOnesKeepsTheirRowsAndStops",
                  Place::Folder,
                  {{"a.spi", "pic"}, {"b.spi", "png"}, {"c.spi", nullptr}, {"d.spi", "star"}},
                  ErrorNumber::InvalidArgument,
                  {{"a.spi", "pic"}, {"b.spi", "png"}}},
    CatalogueCase{"LibraryWithoutGetPluginInfo",
                  Place::Folder,
                  {{"a.spi", "no_info"}},
                  ErrorNumber::InvalidArgument,
                  NoRows},
    CatalogueCase{"AnswerWithoutNul",
                  Place::Folder,
                  {{"a.spi", "no_nul"}},
                  ErrorNumber::InvalidArgument,
                  NoRows},
    CatalogueCase{"ImportPluginWithoutPatterns",
                  Place::Folder,
                  {{"a.spi", "pic"}, {"b.spi", "no_patterns"}},
                  ErrorNumber::InvalidArgument,
                  {{"a.spi", "pic"}}},
    CatalogueCase{"PatternOfOneCharacter",
                  Place::Folder,
                  {{"a.spi", "one_char"}},
                  ErrorNumber::InvalidArgument,
                  NoRows},
    CatalogueCase{"ItemNumberBeyondSixteenBits",
                  Place::Folder,
                  {{"a.spi", "pic"}, {"b.spi", "endless"}},
                  ErrorNumber::Overflow,
                  {{"a.spi", "pic"}}}};

// Every case runs both ways, so a difference between the in-process calls and the host shows up as
// one failing half of a pair.
INSTANTIATE_TEST_SUITE_P(Folders, BuildPluginTable,
                         ::testing::Combine(::testing::ValuesIn(CatalogueCases),
                                            ::testing::Values(Calls::InProcess, Calls::Host)),
                         CaseAndWayName<CallsName>());

// Rows count from 0, so a table ending with row 32767 has 32768 entries. That last row is filled
// in completely before the counter overflows, which the checks on back() confirm.
TEST(BuildPluginTableRows, RowCounterOverflowsRightAfterRow32767) {
    PluginFolder folder;
    folder.addScripted(QStringLiteral("many_rows"), QStringLiteral("many.spi"));
    PluginCatalogue catalogue;
    InProcessPluginCalls calls(Rendlet());
    try {
        catalogue.BuildPluginTable(folder.path(), calls);
        // FAIL leaves the test at once, so the checks on the table run only after an error was
        // caught.
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Overflow);
    }
    ASSERT_EQ(catalogue.PluginTable.size(), 32768u);
    EXPECT_EQ(catalogue.PluginTable.back().fileName, QStringLiteral("many.spi"));
    EXPECT_EQ(catalogue.PluginTable.back().extension, QStringLiteral("a"));
}

// The second build finds nothing, and the three rows of the first must not survive it.
TEST(BuildPluginTableRows, BuildStartsAgainFromOneEmptyRow) {
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic_pi_mag"), QStringLiteral("a.spi"));
    PluginCatalogue catalogue;
    InProcessPluginCalls calls(Rendlet());
    catalogue.BuildPluginTable(folder.path(), calls);
    ASSERT_EQ(catalogue.PluginTable.size(), 3u);
    catalogue.BuildPluginTable(folder.path() + QStringLiteral("/missing"), calls);
    ASSERT_EQ(catalogue.PluginTable.size(), 1u);
    EXPECT_TRUE(catalogue.PluginTable[0].fileName.isEmpty());
}

TEST(PluginExtensions, EachRequestSeesTheBufferTheLastOneLeft) {
    // Item 2 writes "*.PIC;*.PI" and item 4 "*.MAG" over it: the text before the NUL is
    // what counts, whatever stands behind it.
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic_pi_mag"), QStringLiteral("a.spi"));
    for (Calls kind : {Calls::InProcess, Calls::Host}) {
        // The object from MakeCalls is gone at the end of this statement, so the loaded plug-in
        // has to work without it.
        const auto plugin =
            MakeCalls(kind)->Load(folder.file(QStringLiteral("a.spi")), PluginUse::Catalogue);
        // "*.MAG" and its NUL cover the first six characters of "*.PIC;*.PI" and leave "*.PI"
        // standing behind them. Reading past the NUL would list pi a second time.
        EXPECT_EQ(GetPluginExtensions(*plugin), QStringLiteral("*.pic;*.pi;*.mag;"))
            << CallsName(kind);
        EXPECT_EQ(GetPluginApiVersion(*plugin), QStringLiteral("00IN")) << CallsName(kind);
    }
}

// The hosts of the plug-ins are asked at the same time: each of these plug-ins answers "*.met"
// only when all of the folder's plug-ins have been asked before it answers (one after another,
// the first would wait in vain and answer "*.alone"). The rows still come in the folder's order.
TEST(BuildPluginTableSideBySide, EveryHostIsAskedBeforeAnyAnswers) {
    PluginFolder folder;
    // Added out of order, so the sorted rows expected below can't simply reflect the order of
    // creation.
    for (const char* name : {"c.spi", "a.spi", "d.spi", "b.spi"})
        folder.addScripted(QStringLiteral("meeting"), QString::fromLatin1(name));
    PluginCatalogue catalogue;
    // The calls object is a temporary that lives until the build returns; nothing may hold on to
    // it afterwards.
    catalogue.BuildPluginTable(folder.path(), *MakeCalls(Calls::Host));
    const std::vector<std::string> rows = RowTexts(catalogue);
    EXPECT_EQ(rows, (std::vector<std::string>{"a.spi met", "b.spi met", "c.spi met", "d.spi met"}));
}

// Plug-ins that fail beside others asked at the same time: the build ends at the first failure
// in the folder's order with the rows before it, and the debug log names that plug-in alone, as
// when they are asked one after another.
TEST(BuildPluginTableSideBySide, FirstFailureInTheFolderOrderEndsTheBuildAndIsLoggedAlone) {
    // In the folder's order a.spi and b.spi are good, c.spi is the first to fail, d.spi fails as
    // well and e.spi is good again. The last two may have been asked already when c.spi fails, yet
    // neither their rows nor their failure may show.
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic_pi_mag"), QStringLiteral("a.spi"));
    folder.addScripted(QStringLiteral("png"), QStringLiteral("b.spi"));
    folder.addScripted(QStringLiteral("exit_in_info"), QStringLiteral("c.spi"));
    folder.addScripted(QStringLiteral("segfault_in_info"), QStringLiteral("d.spi"));
    folder.addScripted(QStringLiteral("star"), QStringLiteral("e.spi"));
    QTemporaryDir logFolder;
    DebugLog log(logFolder.path() + u'/');
    log.DebugMode = 1;
    PluginCatalogue catalogue;
    std::int32_t error = 0;
    try {
        catalogue.BuildPluginTable(folder.path(), *MakeCalls(Calls::Host, &log));
    } catch (const Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, ErrorNumber::InvalidArgument);
    const std::vector<std::string> rows = RowTexts(catalogue);
    EXPECT_EQ(rows, (std::vector<std::string>{"a.spi pic", "a.spi pi", "a.spi mag", "b.spi png"}));
    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Entries end with an empty line, so splitting there gives one part per entry, and the empty
    // part after the last one is dropped. A second part would mean that the failure of d.spi was
    // logged too.
    const QStringList entries =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 1) << entries.join(u'|').toStdString();
    EXPECT_TRUE(entries[0].contains(QStringLiteral("c.spi"))) << entries[0].toStdString();
}

// The build's failure reaches the start-up's error report; the rows found before it stay.
TEST(BuildPluginTableAtStartUp, FailureIsTheStartUpErrorReportWithRowsKept) {
    quorrel::test::ProgramFolder program;
    ASSERT_TRUE(quorrel::test::AddPluginParts(program.path()));
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic"), QStringLiteral("a.spi"));
    folder.addFile(QStringLiteral("b.spi"), "not a library");
    // Has to be written before Form_Load runs, since the start-up takes the plug-in folder from
    // these settings.
    program.writeSettings("PluginPlace=1\r\nPluginPath=" + folder.path().toUtf8());
    FrmMain& w = program.window();
    // Form_Load still returns true: a failed catalogue build is reported but doesn't stop the
    // start-up.
    ASSERT_TRUE(w.Form_Load({}));
    QStringList report;
    for (const auto& shown : program.messages().shown)
        if (shown.text.contains(QStringLiteral("Form_Load()")))
            report = shown.text.split(QStringLiteral("\r\n"));
    // Other messages may be shown as well, so the loop above picks the report by its text and the
    // list stays empty if there was none.
    ASSERT_FALSE(report.isEmpty()) << "no start-up error report";
    // value() gives an empty text for a line that doesn't exist, so a report that is too short
    // fails the comparison and doesn't crash the test.
    EXPECT_EQ(report.value(1), QStringLiteral("場所        : Form_Load()"));
    EXPECT_EQ(report.value(2), QStringLiteral("エラー番号 : 5"));
    ASSERT_EQ(w.catalogue().PluginTable.size(), 1u);
    EXPECT_EQ(w.catalogue().PluginTable[0].fileName, QStringLiteral("a.spi"));
    EXPECT_EQ(w.catalogue().PluginTable[0].extension, QStringLiteral("pic"));
}

// A plug-in file cut short (a failed copy or download) is refused before the loader maps it:
// the start-up reports error 5 and the window opens, where loading it would crash the program.
class TruncatedPluginAtStartUp : public ::testing::TestWithParam<qsizetype> {};

// Unlike a text file, b.spi starts with the genuine beginning of a library and just ends too
// early. The good c.spi after it must not get a row, because the build stops at b.spi.
TEST_P(TruncatedPluginAtStartUp, IsTheStartUpErrorReportWithRowsKept) {
    quorrel::test::ProgramFolder program;
    ASSERT_TRUE(quorrel::test::AddPluginParts(program.path()));
    QFile bundled(QStringLiteral(QUORREL_BIN_DIR "/plugins/iftiff.spi"));
    ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
    PluginFolder folder;
    folder.addScripted(QStringLiteral("pic"), QStringLiteral("a.spi"));
    // read() returns at most this many bytes, so the bundled plug-in has to be longer than the
    // largest size tested, 12 KB, or the copy would be complete.
    folder.addFile(QStringLiteral("b.spi"), bundled.read(GetParam()));
    folder.addScripted(QStringLiteral("png"), QStringLiteral("c.spi"));
    program.writeSettings("PluginPlace=1\r\nPluginPath=" + folder.path().toUtf8());
    FrmMain& w = program.window();
    ASSERT_TRUE(w.Form_Load({}));
    // Exactly one message is expected, so the report can be taken by its index.
    ASSERT_EQ(program.messages().shown.size(), 1u);
    const QStringList report = program.messages().shown[0].text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(report.value(1), QStringLiteral("場所        : Form_Load()"));
    EXPECT_EQ(report.value(2), QStringLiteral("エラー番号 : 5"));
    ASSERT_EQ(w.catalogue().PluginTable.size(), 1u);
    EXPECT_EQ(w.catalogue().PluginTable[0].fileName, QStringLiteral("a.spi"));
    EXPECT_FALSE(IsLibraryLoaded(folder.file(QStringLiteral("b.spi"))));
}

// The size in KB is the test's name, for example 12 * 1024 / 1024 gives "12KB". GoogleTest
// requires unique names, so two sizes within the same KB would clash.
INSTANTIATE_TEST_SUITE_P(Sizes, TruncatedPluginAtStartUp, ::testing::Values(1024, 4096, 12 * 1024),
                         [](const auto& row) { return std::to_string(row.param / 1024) + "KB"; });

struct CodeSetCase {
    const char* name;
    const char* codeSet;
    const char* variant;
    std::vector<const char*> extensions; // UTF-8
};

class PluginTextsInTheSystemCodeSet : public ::testing::TestWithParam<CodeSetCase> {
  protected:
    // Runs after a skipped or failed test too, so the code set chosen by one case doesn't carry
    // over into later tests.
    void TearDown() override { OverrideSystemCodeSet(QByteArray()); }
};

TEST_P(PluginTextsInTheSystemCodeSet, PatternsAreReadInTheSystemCodeSet) {
    // Positions in the pattern list count characters, not bytes.
    const CodeSetCase& c = GetParam();
    // Which code sets Qt can decode depends on how it was built, and Shift_JIS may be missing, so
    // that case is skipped and not failed.
    if (!QStringDecoder(c.codeSet).isValid())
        GTEST_SKIP() << c.codeSet << " is not available";
    // Must come before the build, which is where the plug-in's texts are decoded.
    OverrideSystemCodeSet(c.codeSet);
    PluginFolder folder;
    folder.addScripted(QString::fromUtf8(c.variant), QStringLiteral("a.spi"));
    PluginCatalogue catalogue;
    InProcessPluginCalls calls(Rendlet());
    catalogue.BuildPluginTable(folder.path(), calls);
    ASSERT_EQ(catalogue.PluginTable.size(), c.extensions.size());
    for (std::size_t i = 0; i < c.extensions.size(); ++i)
        EXPECT_EQ(catalogue.PluginTable[i].extension, QString::fromUtf8(c.extensions[i]));
}

// The pattern "*.画像" has four characters but takes eight bytes in UTF-8 and six in Shift_JIS, so
// cutting it by byte positions would go wrong. The Shift_JIS case has a second pattern behind it,
// which also checks that the position after a multi-byte text is right.
INSTANTIATE_TEST_SUITE_P(
    CodeSets, PluginTextsInTheSystemCodeSet,
    ::testing::Values(CodeSetCase{"Utf8", "UTF-8", "utf8_pattern", {"画像"}},
                      CodeSetCase{"ShiftJis", "Shift_JIS", "sjis_pattern", {"画像", "a"}}),
    CaseName());

} // namespace
