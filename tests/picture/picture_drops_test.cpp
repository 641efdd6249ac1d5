/*
 * Sends hand-made drag and drop events to the main window and four of its child widgets, then
 * judges the result by the window title, the picture held and the messages shown. The fixture sets
 * up a program folder with its window and builds the catalogue from a path that no test here
 * creates, so only bitmap files are involved. Each parameterized test runs once per target name,
 * looked up by target(). DragAndDrop serves the tests that need only a yes or no, while the move
 * test sends its own three events because it reads the action back from each.
 */
#include "app/frm_main.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "picture/rendlet_binding.h"
#include "support/case_name.h"
#include "support/file_named_in_bytes.h"
#include "support/program_folder.h"
#include "support/test_pictures.h"

#include "plugin_folder.h"
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace quorrel;
using quorrel::test::CaseName;

namespace {

// Drags the data onto the widget and drops it there, as the window system would deliver it.
// Returns whether the drag was accepted.
bool DragAndDrop(QWidget* target, QMimeData* data) {
    const QPointF at(2, 2);
    // The events keep only a pointer to the data, so the caller owns it and must keep it alive
    // until both have been handled.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // sendEvent returns after the event has been handled, so its answer can be read here. The drop
    // is sent even if the drag was refused, and both must be accepted for true.
    return enter.isAccepted() && drop.isAccepted();
}

class Drops : public ::testing::TestWithParam<const char*> {
  protected:
    Drops() : w(folder.window()) {
        test::BuildInProcess(w.catalogue(), folder.file(QStringLiteral("no-plugins")),
                             ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR)));
        w.show();
    }

    // findChild searches only below the window and so can't find the window itself, hence the
    // branch for frmMain. It gives null for an unknown name, which is why each test asserts the
    // result before using it.
    QWidget* target() {
        const QString name = QString::fromLatin1(GetParam());
        if (name == u"frmMain")
            return &w;
        return w.findChild<QWidget*>(name);
    }
    QString picture(const QString& name) { return test::WritePicture(folder.file(name), {30, 20}); }

    // Must stay declared before w: members are initialized in this order, and w refers to the
    // window that folder hands out.
    test::ProgramFolder folder;
    FrmMain& w;
};

TEST_P(Drops, SeveralFilesOpenTheFirst) {
    QWidget* where = target();
    ASSERT_TRUE(where);
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(picture(QStringLiteral("first.bmp"))),
                   QUrl::fromLocalFile(picture(QStringLiteral("second.bmp")))});
    EXPECT_TRUE(DragAndDrop(where, data.get()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - first.bmp"));
    EXPECT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(folder.messages().shown.empty());
}

TEST_P(Drops, TextWebAddressOrFolderChangeNothing) {
    QWidget* where = target();
    ASSERT_TRUE(where);
    // The folder really exists and its name ends in .bmp, so neither a missing path nor the
    // extension can be the reason for leaving it alone.
    QDir().mkpath(folder.file(QStringLiteral("pictures.bmp")));
    std::vector<std::function<void(QMimeData&)>> fills = {
        [](QMimeData& d) { d.setText(QStringLiteral("/tmp/some.bmp")); },
        [](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("https://example.com/a.bmp"))}); },
        [this](QMimeData& d) {
            d.setUrls({QUrl::fromLocalFile(folder.file(QStringLiteral("pictures.bmp")))});
        }};
    // All three go to the same window one after the other and the state is checked once at the
    // end. Whether the drag was accepted is left open here.
    for (const auto& fill : fills) {
        auto data = std::make_unique<QMimeData>();
        fill(*data);
        DragAndDrop(where, data.get());
    }
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(folder.messages().shown.empty());
}

// A source that offers a move and proposes it (a file manager with Shift held) is answered with
// a copy at every step, so that it leaves the user's file where it is.
TEST_P(Drops, AProposedMoveIsTakenAsACopy) {
    QWidget* where = target();
    ASSERT_TRUE(where);
    const QString file = picture(QStringLiteral("photo.bmp"));
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(file)});
    const QPointF at(2, 2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at.toPoint(), offered, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    // Set explicitly so that the test doesn't depend on the action the event would derive from the
    // Shift key.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(where, &enter);
    QDragMoveEvent move(at.toPoint(), offered, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    move.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(where, &move);
    QDropEvent drop(at, offered, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(where, &drop);

    // Every event started out as a move, so a copy found here must come from its handling.
    for (QDropEvent* event : std::initializer_list<QDropEvent*>{&enter, &move, &drop}) {
        EXPECT_TRUE(event->isAccepted());
        EXPECT_EQ(event->dropAction(), Qt::CopyAction);
    }
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - photo.bmp"));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// A file whose name holds bytes that are no UTF-8 (the locale's code set) opens by its bytes,
// which the file manager's address carries percent-encoded.
TEST_P(Drops, ANameInBytesTheCodeSetCannotDecodeOpens) {
    QWidget* where = target();
    ASSERT_TRUE(where);
    const test::FileNamedInBytes named(picture(QStringLiteral("x.bmp")),
                                       QFile::encodeName(folder.path()) + "/bad\xff\xfe.bmp");
    ASSERT_TRUE(named.renamed());
    const QByteArray& name = named.path();
    auto data = std::make_unique<QMimeData>();
    // A QString path can't carry these bytes, so the address is built encoded: the name ends in
    // /bad%FF%FE.bmp, and the slashes are exempt from encoding so that they still separate
    // folders.
    data->setUrls({QUrl::fromEncoded("file://" + name.toPercentEncoding("/"))});
    EXPECT_TRUE(DragAndDrop(where, data.get()));
    // Each of the two undecodable bytes shows as one replacement character.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - bad\uFFFD\uFFFD.bmp"));
    EXPECT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(folder.messages().shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, Drops,
                         ::testing::Values("frmMain", "fraCommand", "picBack", "picPaper",
                                           "imgPicture"),
                         CaseName());

// The picture on the paper stays a drop target once it shows a picture.
TEST(DropOnPicture, ReplacesThePictureShown) {
    test::ProgramFolder folder;
    FrmMain& w = folder.window();
    test::BuildInProcess(w.catalogue(), folder.file(QStringLiteral("none")),
                         ProgramRendlet(QStringLiteral(QUORREL_BIN_DIR)));
    w.show();
    auto write = [&](const QString& name, QSize size) {
        return QUrl::fromLocalFile(test::WritePicture(folder.file(name), size));
    };
    auto first = std::make_unique<QMimeData>();
    first->setUrls({write(QStringLiteral("a.bmp"), {300, 200})});
    DragAndDrop(w.imgPicture(), first.get());
    ASSERT_TRUE(w.imgPicture()->isVisible());
    auto second = std::make_unique<QMimeData>();
    second->setUrls({write(QStringLiteral("b.bmp"), {200, 300})});
    EXPECT_TRUE(DragAndDrop(w.imgPicture(), second.get()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - b.bmp"));
    // The two pictures have width and height swapped, so the size proves that the second one is
    // held and not just named in the title.
    EXPECT_EQ(w.imgPicture()->picture()->PixelSize(), QSize(200, 300));
}

} // namespace
