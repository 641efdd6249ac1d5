#include "app/registry_reader.h"
#include "app/settings.h"
#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"
#include "platform/system/registry.h"
#include "platform/system/text_codec.h"
#include "support/case_name.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <langinfo.h>
#include <string>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// The file is closed on return, so its bytes can be read at once; an existing file is replaced. A
// failed ASSERT leaves only this helper, so the calling test records the failure but runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Points the registry stand-in at a file of the test's own for the test's lifetime.
class RegistryFile {
  public:
    explicit RegistryFile(const QByteArray& content)
        : m_path(m_dir.filePath("registry.ini")),
          m_registry("QUORREL_REGISTRY", QFile::encodeName(m_path)) {
        WriteFile(m_path, content);
    }

  private:
    // The order of these members matters. The path is built from the folder and the variable from
    // the path, so they must be constructed in this order; on destruction the variable is put back
    // first and the folder removed last.
    QTemporaryDir m_dir;
    QString m_path;
    quorrel::test::ScopedEnvironment m_registry;
};

// The word "default" comes back when nothing usable is found, so the tests can tell a missing
// value from a stored one.
QString ReadSusiePath() {
    return ReadRegistryString(HKEY_CURRENT_USER, SusiePluginKey, "Path", REG_SZ, "default");
}

} // namespace

TEST(Registry, ReadsTheStringStoredUnderTheKey) {
    RegistryFile registry("[Software\\Holvardi\\Susie\\Plug-in]\nPath=/opt/plugins\n");
    EXPECT_TRUE(RegistrySourcesFor("/program").bundledPluginFolder.isEmpty())
        << "the named file stands alone";
    EXPECT_EQ(ReadSusiePath(), "/opt/plugins");
    // The same key and value name under another root: the file's content must not answer for it.
    EXPECT_EQ(ReadRegistryString(0x80000002u, SusiePluginKey, "Path", REG_SZ, "default"), "default")
        << "only the current user's store exists";
    // The value exists, but a type other than REG_SZ is asked for, so the default comes back.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, SusiePluginKey, "Path", 3, "default"),
              "default");
}

TEST(Registry, MissingValuesAndOverlongStringsGiveTheDefault) {
    {
        RegistryFile registry("[Software\\Other]\nPath=/x\n");
        EXPECT_EQ(ReadSusiePath(), "default");
    }
    {
        // The limit is 256 bytes with the closing NUL: 255 characters just fit, while the 256
        // below would need 257 and give the default instead of a shortened path. The line has no
        // line end, so the last line of a file must be read without one too.
        RegistryFile registry("[Software\\Holvardi\\Susie\\Plug-in]\nPath=" + QByteArray(255, 'a'));
        EXPECT_EQ(ReadSusiePath(), QString(255, u'a')) << "255 bytes fit with the NUL";
    }
    {
        RegistryFile registry("[Software\\Holvardi\\Susie\\Plug-in]\nPath=" + QByteArray(256, 'a'));
        EXPECT_EQ(ReadSusiePath(), "default");
    }
    // A file that does not exist reads like one without the value and raises no error.
    const quorrel::test::ScopedEnvironment missing("QUORREL_REGISTRY", "/nonexistent/registry.ini");
    EXPECT_EQ(ReadSusiePath(), "default");
}

// A test's own registry file gives the stand-in back to the file that cannot exist, so the
// tests after it still never read the user's own.
TEST(Registry, ATestsOwnFileIsGivenBackAfterTheTest) {
    const QByteArray before = qgetenv("QUORREL_REGISTRY");
    // The test run must already name a registry file in this variable; without one, the
    // comparisons below would have nothing to tell apart.
    ASSERT_FALSE(before.isEmpty());
    {
        RegistryFile registry("[Software\\Holvardi\\Susie\\Plug-in]\nPath=/opt/plugins\n");
        EXPECT_NE(qgetenv("QUORREL_REGISTRY"), before);
    }
    EXPECT_EQ(qgetenv("QUORREL_REGISTRY"), before);
    {
        // A variable that was not set before must be removed again afterwards, not left behind
        // empty.
        const quorrel::test::ScopedEnvironment unset("QUORREL_TEST_UNSET", "x");
        EXPECT_EQ(qgetenv("QUORREL_TEST_UNSET"), "x");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUORREL_TEST_UNSET"));
}

// Hexadecimal text is accepted, so 0x10 gives 16. Text that is no number is treated like a missing
// value and gives the default of -1.
TEST(Registry, NumbersAreReadAsThirtyTwoBits) {
    RegistryFile registry("[Software\\Holvardi\\Susie\\Plug-in]\nCount=0x10\nBad=x\n");
    EXPECT_EQ(ReadRegistryNumber(HKEY_CURRENT_USER, SusiePluginKey, "Count", -1), 16);
    EXPECT_EQ(ReadRegistryNumber(HKEY_CURRENT_USER, SusiePluginKey, "Bad", -1), -1);
    EXPECT_EQ(ReadRegistryNumber(HKEY_CURRENT_USER, SusiePluginKey, "None", -1), -1);
}

TEST(FileSearch, FindsNormalFilesOnlyIgnoringCaseInSortedOrder) {
    QTemporaryDir dir;
    for (const char* name : {"b.spi", "A.SPI", ".hidden.spi", "c.txt"})
        WriteFile(dir.filePath(name), "x");
    // The folder's name matches the pattern as well, so the search has to leave it out by its
    // kind.
    QDir(dir.path()).mkdir("folder.spi");
    // b.spi was created first, so this order comes from sorting, and A.SPI shows that the
    // lower-case pattern matches upper-case names.
    EXPECT_EQ(FindNormalFiles(dir.path() + "/*.spi"), QStringList({"A.SPI", "b.spi"}));
    EXPECT_TRUE(FindNormalFiles(dir.path() + "/missing/*.spi").isEmpty());
    EXPECT_TRUE(IsNormalFile(dir.filePath("c.txt")));
    EXPECT_FALSE(IsNormalFile(dir.filePath(".hidden.spi")));
    EXPECT_FALSE(IsNormalFile(dir.filePath("folder.spi")));
    // Unlike IsNormalFile, this accepts folders and wildcard patterns.
    EXPECT_TRUE(DirectoryEntryExists(dir.filePath("folder.spi")));
    EXPECT_TRUE(DirectoryEntryExists(dir.path() + "/*.txt"));
    EXPECT_FALSE(DirectoryEntryExists(dir.path() + "/*.png"));
}

struct EntryCase {
    const char* name;
    const char* text; // "@" stands for the fixture folder
    bool found;
};

class DirectoryEntryLookup : public ::testing::TestWithParam<EntryCase> {};

// A plug-in folder as a user names it: folders, files, wildcards, names with blanks and
// Japanese characters.
TEST_P(DirectoryEntryLookup, FindsFilesAndFoldersByNameOrPattern) {
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char* folder : {"plugins", "プラグイン フォルダ", ".hidden", "empty"})
        ASSERT_TRUE(root.mkdir(QString::fromUtf8(folder)));
    WriteFile(dir.filePath("plugins/ifpng.spi"), "x");
    WriteFile(dir.filePath("プラグイン フォルダ/画像.spi"), "x");
    // The temporary folder is known only at run time, so the table writes @ for it. The tree is
    // built anew for each case.
    QString text = QString::fromUtf8(GetParam().text);
    text.replace(u'@', dir.path());
    EXPECT_EQ(DirectoryEntryExists(text), GetParam().found) << text.toStdString();
}

// Some cases belong together. The empty folder exists by name, but a pattern inside it finds
// nothing, so the entries . and .. must not count as matches. A hidden folder is found when named
// outright, though a search for normal files passes over hidden names. A path that goes on below a
// file is not found, just like one below a missing folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryEntryLookup,
    ::testing::Values(EntryCase{"Folder", "@/plugins", true},
                      EntryCase{"FolderWithTrailingSlash", "@/plugins/", true},
                      EntryCase{"EmptyFolder", "@/empty", true},
                      EntryCase{"File", "@/plugins/ifpng.spi", true},
                      EntryCase{"BlanksAndJapanese", "@/プラグイン フォルダ", true},
                      EntryCase{"FileInJapaneseFolder", "@/プラグイン フォルダ/画像.spi", true},
                      EntryCase{"HiddenFolderByName", "@/.hidden", true},
                      EntryCase{"RootFolder", "/", true},
                      EntryCase{"PatternMatchingAFile", "@/plugins/*.spi", true},
                      EntryCase{"PatternMatchingAFolder", "@/plug*", true},
                      EntryCase{"QuestionMarkPattern", "@/?lugins", true},
                      EntryCase{"PatternMatchingNothing", "@/plugins/*.png", false},
                      EntryCase{"PatternInAnEmptyFolder", "@/empty/*", false},
                      EntryCase{"PatternInAMissingFolder", "@/missing/*.spi", false},
                      EntryCase{"MissingFolder", "@/missing", false},
                      EntryCase{"MissingFolderInside", "@/plugins/missing", false},
                      EntryCase{"FileAsAFolder", "@/plugins/ifpng.spi/x", false},
                      EntryCase{"EmptyText", "", false}),
    CaseName());

// Follows one file through its steps: the refused rename leaves "a" in place, so it can then be
// moved to the free name "c", and deleting "a" afterwards must throw because it is gone.
TEST(FileOperations, RenameRefusesAnExistingTarget) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a"), "a");
    WriteFile(dir.filePath("b"), "b");
    try {
        RenameFile(dir.filePath("a"), dir.filePath("b"));
        FAIL() << "renamed over an existing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileAlreadyExists);
    }
    RenameFile(dir.filePath("a"), dir.filePath("c"));
    EXPECT_TRUE(QFile::exists(dir.filePath("c")));
    EXPECT_THROW(DeleteFile(dir.filePath("a")), Error);
    // Appending extends a file that exists and creates one that does not.
    AppendToFile(dir.filePath("c"), "+");
    AppendToFile(dir.filePath("d"), "new");
    QFile c(dir.filePath("c")), d(dir.filePath("d"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
    // The "a" in front also shows that the refused rename and the later one kept the content.
    EXPECT_EQ(c.readAll(), "a+");
    EXPECT_EQ(d.readAll(), "new");
}

TEST(TextCodec, ConvertsToAndFromTheSystemCodeSet) {
    const QString text = QStringLiteral("用紙サイズ:A4");
    EXPECT_EQ(FromSystemText(ToSystemText(text)), text);
    // The override holds for the whole process until an empty array takes it back at the end of
    // the test. The last expectation then needs the system's own code set to be UTF-8.
    OverrideSystemCodeSet("Shift_JIS");
    const QByteArray sjis = ToSystemText(QStringLiteral("印刷"));
    EXPECT_EQ(sjis, QByteArray("\x88\xf3\x8d\xfc"));
    EXPECT_EQ(FromSystemText(sjis), QStringLiteral("印刷"));
    OverrideSystemCodeSet(QByteArray());
    EXPECT_EQ(ToSystemText(QStringLiteral("印刷")), QStringLiteral("印刷").toUtf8());
}

// Where no locale is set, the character type is C.UTF-8 before Qt sets the locale, in this
// process and in the environment it hands on (so that Qt 6.8 has no C locale to warn about).
TEST(TextCodec, NoLocaleIsTakenAsUtf8) {
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    {
        const test::ScopedEnvironment all("LC_ALL", ""), type("LC_CTYPE", ""), lang("LANG", "");
        SetLocaleFromEnvironment();
        // nl_langinfo answers from the process's locale and qgetenv from the environment: the call
        // has to change both, since child processes inherit only the second.
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
        EXPECT_EQ(qgetenv("LC_CTYPE"), "C.UTF-8");
    }
    // Expectations do not leave the test when they fail, so the old locale is put back either way.
    std::setlocale(LC_ALL, before.c_str());
}

// LC_ALL names the locale of every category itself: the C locale it names stays.
TEST(TextCodec, TheCLocaleThatLcAllNamesStays) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        const test::ScopedEnvironment all("LC_ALL", "C"), type("LC_CTYPE", "");
        SetLocaleFromEnvironment();
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
        // LC_ALL outranks LC_CTYPE, so writing a value here would have no effect on the locale;
        // the variable is left as it was.
        EXPECT_EQ(qgetenv("LC_CTYPE"), "");
    }
    std::setlocale(LC_ALL, before.c_str());
}

// One run of bytes and how it decodes. A byte array made from a literal ends at its first NUL, so
// these cases cannot hold a zero byte.
struct KeptBytesCase {
    const char* name;
    QByteArray bytes;
    const char* codeSet;
    bool valid;       // every byte decodes in the code set
    const char* text; // the decoded text for showing (UTF-8; kept bytes as U+FFFD)
};

class UndecodableBytes : public ::testing::TestWithParam<KeptBytesCase> {};

// Bytes that the code set cannot decode are kept: they go back as the same bytes.
TEST_P(UndecodableBytes, AreKeptAndEncodedBackUnchanged) {
    const KeptBytesCase& c = GetParam();
    const QString text = DecodeText(c.bytes, c.codeSet);
    // Must hold for valid and invalid input alike: text that went through the program still names
    // the same file.
    EXPECT_EQ(EncodeText(text, c.codeSet), c.bytes);
    EXPECT_EQ(IsValidText(c.bytes, c.codeSet), c.valid);
    // IsValidText judges the bytes and HoldsUndecodedBytes the decoded text, so the two have to
    // give opposite answers.
    EXPECT_EQ(HoldsUndecodedBytes(text), !c.valid);
    EXPECT_EQ(DisplayText(text), QString::fromUtf8(c.text));
}

// Each undecodable byte is kept on its own: the cut sequence E5 8D shows as two replacement
// characters and the encoded surrogate ED A0 80 as three. Backslash and tilde stay ASCII in
// Shift_JIS, as in code page 932. The literal before "b" is split because b is a hexadecimal digit
// and would otherwise be read into the escape \x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndecodableBytes,
    ::testing::Values(
        KeptBytesCase{"Utf8", "/home/\xe5\x8d\xb0.png", "UTF-8", true, "/home/印.png"},
        KeptBytesCase{"Utf8FourBytes", "\xf0\x9f\x93\xb7", "UTF-8", true, "📷"},
        KeptBytesCase{"LatinBytesInUtf8", "bad\xff\xfe.png", "UTF-8", false, "bad\uFFFD\uFFFD.png"},
        KeptBytesCase{"CutSequenceInUtf8", "a\xe5\x8d", "UTF-8", false, "a\uFFFD\uFFFD"},
        KeptBytesCase{"OverlongInUtf8", "\xc0\xaf", "UTF-8", false, "\uFFFD\uFFFD"},
        KeptBytesCase{"SurrogateInUtf8", "\xed\xa0\x80", "UTF-8", false, "\uFFFD\uFFFD\uFFFD"},
        KeptBytesCase{"ShiftJisInUtf8", "\x88\xf3\x8d\xfc", "UTF-8", false,
                      "\uFFFD\uFFFD\uFFFD\uFFFD"},
        KeptBytesCase{"ShiftJis", "C:\\\x88\xf3\x8d\xfc~", "CP932", true, "C:\\印刷~"},
        KeptBytesCase{"ShiftJisIsCodePage932", "a\\b~", "Shift_JIS", true, "a\\b~"},
        KeptBytesCase{"UndefinedInShiftJis",
                      "a\xff\x80"
                      "b",
                      "CP932", false, "a\uFFFD\uFFFDb"},
        KeptBytesCase{"CutShiftJis", "\x88", "CP932", false, "\uFFFD"}),
    CaseName());

TEST(TextCodec, ATextMayHoldKeptBytesBesideCharactersOfAnyPlane) {
    // U+1F4F7 is the surrogate pair D83D DCF7: its second half lies among the kept bytes' code
    // points and is a character all the same.
    const QString text = QString::fromUtf8("\xf0\x9f\x93\xb7") + DecodeText("\xf7", "UTF-8");
    // The pair gives its four UTF-8 bytes and the kept byte behind it comes back as F7, so the
    // encoder has to recognise a whole pair before it looks for kept bytes.
    EXPECT_EQ(EncodeText(text, "UTF-8"), QByteArray("\xf0\x9f\x93\xb7\xf7"));
}

TEST(ProfileReader, CutsLongValuesAtACharacterOfTheCodeSet) {
    QTemporaryDir dir;
    OverrideSystemCodeSet("Shift_JIS");
    const QString longText(200, QChar(0x5370)); // 印, two bytes each in Shift_JIS
    // ToSystemText follows the override, so the file is written in Shift_JIS: one byte for "x" and
    // 400 for the characters, well over the limit. The override must last until the value has been
    // read back.
    WriteFile(dir.filePath("s.ini"), "[Option]\r\nPrinterName=x" + ToSystemText(longText) + "\r\n");
    const QString read = ReadSetting(dir.filePath("s.ini"), "Option", "PrinterName");
    // Taken back before the result is compared, so a failure cannot carry Shift_JIS into later
    // tests. The kept text takes 1 + 126 x 2 = 253 bytes, which leaves one of the 254 unused.
    OverrideSystemCodeSet(QByteArray());
    // 254 bytes hold "x" and 126 two-byte characters; the 127th would be cut in two.
    EXPECT_EQ(read, "x" + QString(126, QChar(0x5370)));
}
