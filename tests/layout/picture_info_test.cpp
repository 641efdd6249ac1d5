// The picture's pixels and resolution beside the layout, live as the rectangle changes, low
// ones marked in colour; the current printer's name with them.
#include "layout_window.h"

#include <QLabel>
#include <QTest>

namespace quorrel::test {
namespace {

TEST_F(LayoutWindow, PictureInfoFollowsThePictureAndItsSize) {
    EXPECT_EQ(w.lblResolution()->text(), QString());
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    w.imgPicture()->setPicture(picture);
    model.PictureLoaded(100, 75); // 163 ppi
    EXPECT_EQ(w.lblResolution()->text(), QStringLiteral("640 × 480 ピクセル、163 ppi"));
    EXPECT_EQ(w.lblResolution()->styleSheet(), QString());

    // A width typed and committed: the two directions now differ, and across is low.
    w.txtPicW()->setText(QStringLiteral("200"));
    QTest::keyClick(w.txtPicW(), Qt::Key_Return);
    EXPECT_EQ(w.lblResolution()->text(),
              QStringLiteral("640 × 480 ピクセル、横 81 ppi・縦 163 ppi（解像度が低めです）"));
    EXPECT_TRUE(w.lblResolution()->styleSheet().contains(QStringLiteral("color")));

    // A slider moved back: no longer low.
    w.sclPicW()->setValue(1000);
    EXPECT_EQ(w.lblResolution()->text(), QStringLiteral("640 × 480 ピクセル、163 ppi"));
    EXPECT_EQ(w.lblResolution()->styleSheet(), QString());
}

} // namespace
} // namespace quorrel::test
