// The paper preview's size kept in the program's state file, read line by line without QSettings
// (the start-up reads it before the application object exists): what QSettings wrote reads back,
// beside the file's other records, and a text that is not a size of the "[window]" group is none.
#include "app/state_file.h"
#include "support/case_name.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

TEST(KeptPreviewSize, ReadsBackWhatTheStateFileWroteAmongItsOtherRecords) {
    QTemporaryDir dir;
    StateFile state(dir.filePath(QStringLiteral("Quorrel/state.ini")));
    EXPECT_EQ(state.PreviewSize(), QSize()); // no file yet
    state.SetOpenFolder(QStringLiteral("/home/user/写真"));
    state.SetPrinterSettings(QStringLiteral("Office [2F] / window"), QByteArray(300, '\x7F'));
    state.SetPreviewSize(QSize(397, 561));
    state.SetCalibrationEntry(QStringLiteral("Office"), QStringLiteral("A4"),
                              QStringLiteral("1 2"));
    EXPECT_EQ(state.PreviewSize(), QSize(397, 561));
    state.SetPreviewSize(QSize(561, 397));
    EXPECT_EQ(StateFile(state.path()).PreviewSize(), QSize(561, 397));
    state.SetPreviewSize(QSize());
    EXPECT_EQ(state.PreviewSize(), QSize());
    EXPECT_EQ(state.OpenFolder(), QStringLiteral("/home/user/写真"));
}

struct TextCase {
    const char* name;
    const char* text;
    QSize size;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPreviewSizeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(KeptPreviewSizeText, IsASizeOnlyInTheWindowGroup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.ini"));
    test::WriteAll(path, GetParam().text);
    EXPECT_EQ(StateFile(path).PreviewSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeptPreviewSizeText,
    ::testing::Values(TextCase{"Plain", "[window]\npreviewSize=397x561\n", {397, 561}},
                      TextCase{"CarriageReturns",
                               "[open]\r\nfolder=/a\r\n[window]\r\npreviewSize=10x20\r\n",
                               {10, 20}},
                      TextCase{
                          "AfterOtherGroups",
                          "[printers]\npreviewSize=1x1\n[window]\nother=2\npreviewSize=30x40\n",
                          {30, 40}},
                      TextCase{"InAnotherGroup", "[printers]\npreviewSize=397x561\n", {}},
                      TextCase{"OutsideAnyGroup", "previewSize=397x561\n", {}},
                      TextCase{"NotASize", "[window]\npreviewSize=wide\n", {}},
                      TextCase{"EmptySide", "[window]\npreviewSize=0x561\n", {}},
                      TextCase{"ThreeParts", "[window]\npreviewSize=1x2x3\n", {}},
                      TextCase{"Binary", "\x01\xFF[window\x00]\npreviewSize=", {}}),
    CaseName());

} // namespace
