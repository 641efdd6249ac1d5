// What quorrel-print refuses once it knows the picture and the paper: pictures it cannot
// load (exit status 2) and values beyond what the window's text boxes take (exit status 1).
// Each gives a clear message and prints nothing.
#include "print_program.h"
#include "support/case_name.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

struct BadPicture {
    const char* name;
    const char* file;    // in the program folder
    QByteArray content;  // written unless the case is a missing file
    const char* message; // a part of the message
};

void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

class UnloadablePicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(UnloadablePicture, ExitsWithStatusTwoAndPrintsNothing) {
    const BadPicture& c = GetParam();
    const PrintProgram program;
    program.useBundledPlugins();
    const QString path = program.file(QString::fromLatin1(c.file));
    if (!c.content.isEmpty()) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
    } else if (QByteArray(c.name) == "Folder") {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    const QString output = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = program.Run({QStringLiteral("--output"), output, path});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("画像「%1」を読み込めません: ").arg(path))) << r.err;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err;
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(output));
}

// The first bytes of a PNG file whose image data never comes.
const QByteArray TruncatedPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

INSTANTIATE_TEST_SUITE_P(
    Picture, UnloadablePicture,
    ::testing::Values(
        BadPicture{"Missing", "nowhere.bmp", {}, "ファイルが見つかりません。"},
        BadPicture{"Folder", "pictures.bmp", {}, "ファイルが見つかりません。"},
        BadPicture{"DamagedBmp", "damaged.bmp", "BM and no picture",
                   "この形式には対応しておりません。"},
        BadPicture{"PngNamedJpeg", "photo.jpg", TruncatedPng + QByteArray(64, '\0'),
                   "この形式には対応しておりません。"},
        BadPicture{"NoDecoder", "drawing.xyz", "anything", "この形式には対応しておりません。"},
        BadPicture{"DamagedPng", "damaged.png", TruncatedPng, "が画像を返しませんでした。"}),
    CaseName());

struct Beyond {
    const char* name;
    QStringList options;
    const char* message;
};

void PrintTo(const Beyond& c, std::ostream* os) {
    *os << c.name;
}

class BeyondThePaper : public ::testing::TestWithParam<Beyond> {};

// The ranges are the window's text boxes' for a 600 x 400 picture (55.97 x 37.31 mm) on A4
// of the built-in PDF printer.
TEST_P(BeyondThePaper, ExitsWithStatusOneNamingTheRange) {
    const PrintProgram program;
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(600, 400));
    const QString output = program.file(QStringLiteral("out.pdf"));
    const PrintProgram::Result r = program.Run(QStringList{QStringLiteral("--output"), output} +
                                               GetParam().options + QStringList{picture});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err;
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BeyondThePaper,
    ::testing::Values(
        Beyond{"WidthBeyondThePaper", Args({"--width", "210.01"}),
               "--width には 0 より大きく 210.00 以下の値を指定してください（210.01 mm）。"},
        // Keep ratio without fill: the height may reach 210 / 1.5.
        Beyond{"KeepRatioHeight", Args({"--keep-ratio", "--height", "150"}),
               "--height には 0 より大きく 140.00 以下の値を指定してください（150 mm）。"},
        // Fill lets the width run past the paper up to where the height covers it.
        Beyond{"FillWidth", Args({"--fill", "--width", "500"}),
               "--width には 0 より大きく 445.50 以下の値を指定してください（500 mm）。"},
        Beyond{"LeftBeyondThePaper", Args({"--left", "211"}),
               "--left には 0 以上 210.00 以下の値を指定してください（211 mm）。"},
        Beyond{"TopBeyondLandscapePaper", Args({"--landscape", "--top", "210.5"}),
               "--top には 0 以上 210.00 以下の値を指定してください（210.5 mm）。"}),
    CaseName());

} // namespace
} // namespace quorrel::test
