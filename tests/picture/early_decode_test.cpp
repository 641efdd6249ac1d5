// The picture named on the command line, decoded while the window is built: the start-up's
// load takes that decode's pixels when it is of the file and the preview's size, the preview is
// the one the load makes when it decodes the file itself, for every kind of JPEG, and its
// messages and what it leaves are those of that load.
#include "app/frm_main.h"
#include "app/state_file.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "picture/early_decode.h"
#include "picture/picture_commands.h"
#include "platform/pictures/picture_file.h"
#include "support/case_name.h"
#include "support/colour_pictures.h"
#include "support/file_bytes.h"
#include "support/program_folder.h"
#include "support/test_pictures.h"
#include "ycck_fixture.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// A photo-like picture large enough for the preview's reduced decode, as a JPEG file.
QString WritePhoto(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 255));
    EXPECT_TRUE(image.save(path, "JPEG", 90));
    return path;
}

// A program folder of the test's own with a state file, on the program's own empty plug-in
// folder (the platform decodes the pictures).
struct StartUp {
    test::ProgramFolder folder;
    QString stateFile = folder.file(QStringLiteral("state.ini"));
    StartUp() {
        folder.services().stateFile = stateFile;
        folder.writeSettings("PluginPlace=1\r\nPluginPath=" + QFile::encodeName(folder.path()));
    }
};

// The preview a window of this paper makes of the file when it decodes the file itself.
QImage PreviewDecodedNow(const PaperView& paper, const QString& path) {
    QWidget sheet;
    sheet.resize(paper.size());
    PictureImage image(&sheet);
    image.setPicture(LoadPictureFile(path, image.previewCoverSize()));
    return image.previewCopy();
}

// The paper preview's size that a first start with a picture keeps, on a program folder of its
// own, written into the state file of `next`.
QSize KeepPreviewSize(const StartUp& next) {
    StartUp first;
    EXPECT_TRUE(first.folder.window().Form_Load(
        {WritePhoto(first.folder.file(QStringLiteral("first.jpg")), {300, 200})}));
    const QSize preview = StateFile(first.stateFile).PreviewSize();
    EXPECT_EQ(preview, first.folder.window().imgPicture()->previewCoverSize());
    test::WriteAll(next.stateFile, test::ReadAll(first.stateFile));
    return preview;
}

enum class Ahead { AtThePreviewSize, AtAnotherSize, OfAnotherFile };

struct AheadCase {
    const char* name;
    Ahead ahead;
    bool taken; // the picture shown is the early decode's
};

class EarlyDecodeAtStartUp : public ::testing::TestWithParam<AheadCase> {};

TEST_P(EarlyDecodeAtStartUp, ShowsTheDecodeOfTheFileAtThePreviewSize) {
    const AheadCase& c = GetParam();
    StartUp next;
    KeepPreviewSize(next);
    const QString photo = WritePhoto(next.folder.file(QStringLiteral("photo.jpg")), {3000, 2000});
    const QString other = WritePhoto(next.folder.file(QStringLiteral("other.jpg")), {300, 200});
    EarlyDecode early = DecodeAhead(
        c.ahead == Ahead::OfAnotherFile ? other : photo,
        c.ahead == Ahead::AtAnotherSize ? QSize(40, 30) : StateFile(next.stateFile).PreviewSize());
    const std::shared_ptr<const bool> taken = early.taken();
    ASSERT_TRUE(early.started());
    FrmMain& w = next.folder.window();
    w.TakeEarlyDecode(std::move(early));
    ASSERT_TRUE(w.Form_Load({photo}));

    for (const auto& shown : next.folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - photo.jpg"));
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_FALSE(w.imgPicture()->isHidden());
    EXPECT_EQ(*taken, c.taken);
    EXPECT_EQ(w.imgPicture()->picture()->PixelSize(), QSize(3000, 2000));
    EXPECT_EQ(w.imgPicture()->previewCopy(), PreviewDecodedNow(*w.picPaper(), photo));
}

INSTANTIATE_TEST_SUITE_P(Decodes, EarlyDecodeAtStartUp,
                         ::testing::Values(AheadCase{"AtThePreviewSize", Ahead::AtThePreviewSize,
                                                     true},
                                           AheadCase{"AtAnotherSize", Ahead::AtAnotherSize, false},
                                           AheadCase{"OfAnotherFile", Ahead::OfAnotherFile, false}),
                         CaseName());

// Files of every kind the platform's loader reads as JPEG, large enough for a reduced decode.
QString WriteBytes(const QString& path, const QByteArray& bytes) {
    test::WriteAll(path, bytes);
    return path;
}

QString WriteQuadrants(const QString& path, bool progressive = false, quint16 orientation = 0) {
    const QByteArray jpeg = test::JpegOf(test::QuadrantPicture(1800, 1200), progressive);
    return WriteBytes(path, orientation ? test::WithOrientation(jpeg, orientation) : jpeg);
}

QString WriteGrey(const QString& path) {
    QImage grey(1600, 1000, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar((x / 7 + y / 5) & 255);
    return WriteBytes(path, test::JpegOf(grey));
}

QString WriteProfiled(const QString& path, const test::ColourPatches& patches,
                      const char* profile) {
    EXPECT_TRUE(test::WriteProfiledPicture(path, patches, test::ShippedProfile(profile)));
    return path;
}

QString WriteYcck(const QString& path) {
    constexpr std::uint32_t Width = 1500, Height = 900;
    std::vector<std::uint8_t> inks(std::size_t(Width) * Height * 4);
    for (std::size_t i = 0; i < inks.size(); ++i)
        inks[i] = std::uint8_t((i / 4 % Width) * (i % 4 + 1) / 12);
    const QByteArray icc = test::ReadAll(test::ShippedProfile("ghostscript/ps_cmyk.icc"));
    EXPECT_EQ(WriteYcckJpeg(QFile::encodeName(path).constData(), inks.data(), Width, Height,
                            reinterpret_cast<const std::uint8_t*>(icc.constData()),
                            std::size_t(icc.size())),
              0);
    return path;
}

// Entropy-coded data with a run of wrong bytes in its middle (no marker among them): libjpeg
// decodes something of it, with warnings.
QString WriteDamagedScan(const QString& path) {
    QByteArray jpeg = test::JpegOf(test::QuadrantPicture(1800, 1200));
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    for (qsizetype at = (scan + jpeg.size()) / 2, end = at + 64; at < end; ++at)
        jpeg[at] = char(0x5A);
    return WriteBytes(path, jpeg);
}

struct KindCase {
    const char* name;
    std::function<QString(const QString& path)> write;
    bool taken; // the load takes the pixels decoded ahead
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlyDecodeOfAJpegKind : public ::testing::TestWithParam<KindCase> {};

// Whatever the file, the start-up shows the preview that the load makes when it decodes the file
// itself: the same scale, orientation, colour conversion and smoothing.
TEST_P(EarlyDecodeOfAJpegKind, ShowsThePreviewOfTheLoadThatDecodesItself) {
    const KindCase& c = GetParam();
    StartUp next;
    const QSize preview = KeepPreviewSize(next);
    const QString path = c.write(next.folder.file(QStringLiteral("picture.jpg")));
    EarlyDecode early = DecodeAhead(path, preview);
    EXPECT_EQ(early.started(), c.taken);
    const std::shared_ptr<const bool> taken = early.taken();
    FrmMain& w = next.folder.window();
    w.TakeEarlyDecode(std::move(early));
    ASSERT_TRUE(w.Form_Load({path}));

    for (const auto& shown : next.folder.messages().shown)
        ADD_FAILURE() << shown.text.toStdString();
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_FALSE(w.imgPicture()->isHidden());
    EXPECT_EQ(*taken, c.taken);
    const QImage shown = w.imgPicture()->previewCopy();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, PreviewDecodedNow(*w.picPaper(), path));
}

const test::ColourPatches RgbPatches{{QStringLiteral("rgb(220,30,30)"),
                                      QStringLiteral("rgb(30,200,60)"),
                                      QStringLiteral("rgb(40,40,200)")},
                                     "sRGB",
                                     500};
const test::ColourPatches InkPatches{test::CmykPatches, "CMYK", 500};

std::vector<KindCase> Kinds() {
    std::vector<KindCase> kinds{
        {"Baseline", [](const QString& p) { return WriteQuadrants(p); }, true},
        {"Progressive", [](const QString& p) { return WriteQuadrants(p, true); }, true},
        {"Grey", WriteGrey, true},
        {"RgbWithItsProfile",
         [](const QString& p) { return WriteProfiled(p, RgbPatches, "colord/AdobeRGB1998.icc"); },
         true},
        {"CmykWithItsProfile",
         [](const QString& p) { return WriteProfiled(p, InkPatches, "ghostscript/ps_cmyk.icc"); },
         true},
        {"YcckUnderAnAdobeSegment", WriteYcck, true},
        {"DamagedScanData", WriteDamagedScan, true},
        // A BMP named .jpg: no JPEG for libjpeg, so nothing is decoded ahead.
        {"BmpNamedJpeg", [](const QString& p) { return test::WritePicture(p, QSize(900, 600)); },
         false}};
    static const char* const Orientations[] = {"Orientation1", "Orientation2", "Orientation3",
                                               "Orientation4", "Orientation5", "Orientation6",
                                               "Orientation7", "Orientation8"};
    for (quint16 o = 1; o <= 8; ++o)
        kinds.push_back({Orientations[o - 1],
                         [o](const QString& p) { return WriteQuadrants(p, false, o); }, true});
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EarlyDecodeOfAJpegKind, ::testing::ValuesIn(Kinds()), CaseName());

// What is no regular file by the time the decode opens it is not read: a pipe with no writer
// (which a blocking open would wait for without end) and a folder.
TEST(EarlyDecodeStart, ReadsNothingButARegularFile) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(EarlyDecode::Start(pipe, QSize(400, 560)).started());
    EXPECT_FALSE(EarlyDecode::Start(dir.path(), QSize(400, 560)).started());
    EXPECT_FALSE(
        EarlyDecode::Start(dir.filePath(QStringLiteral("none.jpg")), QSize(400, 560)).started());
}

struct DamageCase {
    const char* name;
    std::function<QByteArray(const QByteArray& whole)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

const DamageCase Damages[] = {
    {"TruncatedHalf", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }},
    // The frame header claims two colour components, which no JPEG has.
    {"TwoComponentFrame",
     [](const QByteArray& whole) {
         QByteArray damaged = whole;
         damaged[whole.indexOf(QByteArray("\xFF\xC0", 2)) + 9] = 2;
         return damaged;
     }},
    {"NoScan", [](const QByteArray& whole) {
         return whole.left(whole.indexOf(QByteArray("\xFF\xDA", 2))) + QByteArray("\xFF\xD9", 2);
     }}};

class DamagedPictureOnTheCommandLine
    : public ::testing::TestWithParam<std::tuple<DamageCase, bool>> {};

// Decoded ahead or not, a damaged picture gives the load's message and leaves nothing to print.
TEST_P(DamagedPictureOnTheCommandLine, GivesItsMessageAndLeavesNothingPrintable) {
    const auto& [damage, ahead] = GetParam();
    StartUp start;
    const QString photo = WritePhoto(start.folder.file(QStringLiteral("whole.jpg")), {600, 400});
    const QString damaged = start.folder.file(QStringLiteral("damaged.jpg"));
    test::WriteAll(damaged, damage.damage(test::ReadAll(photo)));
    FrmMain& w = start.folder.window();
    if (ahead)
        w.TakeEarlyDecode(DecodeAhead(damaged, QSize(400, 560)));
    ASSERT_TRUE(w.Form_Load({damaged}));

    const auto& shown = start.folder.messages().shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("この形式には対応しておりません。"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Orvanelle"));
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(w.imgPicture()->isHidden());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
    w.cmdPrintout_Click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QStringLiteral("印刷する画像が選択されていません。\r\n"
                                            "画像を指定してください。"));
}

INSTANTIATE_TEST_SUITE_P(Loads, DamagedPictureOnTheCommandLine,
                         ::testing::Combine(::testing::ValuesIn(Damages), ::testing::Bool()),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "DecodedAhead" : "DecodedAtTheLoad");
                         });

} // namespace
