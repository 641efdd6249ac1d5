// The picture named on the command line, decoded while the window is built: the start-up's
// load shows that decode's picture when it is of the file and the preview's size, and its
// messages and what it leaves are those of the load that decodes the file itself.
#include "app/frm_main.h"
#include "app/state_file.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "picture/early_decode.h"
#include "picture/picture_commands.h"
#include "platform/pictures/picture_file.h"
#include "support/file_bytes.h"
#include "support/program_folder.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace quorrel;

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

enum class Ahead { AtThePreviewSize, AtAnotherSize, OfAnotherFile };

struct AheadCase {
    const char* name;
    Ahead ahead;
    bool taken; // the picture shown is the early decode's
};

class EarlyDecodeAtStartUp : public ::testing::TestWithParam<AheadCase> {};

TEST_P(EarlyDecodeAtStartUp, ShowsTheDecodeOfTheFileAtThePreviewSize) {
    const AheadCase& c = GetParam();
    // A first start with a picture, on its own program folder, keeps the paper preview's size
    // in the state file.
    StartUp first;
    ASSERT_TRUE(first.folder.window().Form_Load(
        {WritePhoto(first.folder.file(QStringLiteral("first.jpg")), {300, 200})}));
    const QSize preview = StateFile(first.stateFile).PreviewSize();
    ASSERT_EQ(preview, first.folder.window().imgPicture()->previewCoverSize());

    StartUp next;
    test::WriteAll(next.stateFile, test::ReadAll(first.stateFile));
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
                         [](const auto& row) { return std::string(row.param.name); });

class DamagedPictureOnTheCommandLine : public ::testing::TestWithParam<bool> {};

// Decoded ahead or not, a damaged picture gives the load's message and leaves nothing to print.
TEST_P(DamagedPictureOnTheCommandLine, GivesItsMessageAndLeavesNothingPrintable) {
    StartUp start;
    const QString photo = WritePhoto(start.folder.file(QStringLiteral("whole.jpg")), {600, 400});
    const QByteArray whole = test::ReadAll(photo);
    const QString damaged = start.folder.file(QStringLiteral("damaged.jpg"));
    test::WriteAll(damaged, whole.left(whole.size() / 2));
    FrmMain& w = start.folder.window();
    if (GetParam()) {
        EarlyDecode early = DecodeAhead(damaged, QSize(400, 560));
        ASSERT_TRUE(early.started());
        w.TakeEarlyDecode(std::move(early));
    }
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

INSTANTIATE_TEST_SUITE_P(Loads, DamagedPictureOnTheCommandLine, ::testing::Bool(),
                         [](const auto& row) {
                             return std::string(row.param ? "DecodedAhead" : "DecodedAtTheLoad");
                         });

} // namespace
