// The picture moved and sized by hand in the preview, through the same rules as the sliders:
// a drag moves it by the distance it means at half size, its corner sizes it (the ratio kept
// when asked), arrow keys move it by 0.1 mm (1 mm with Shift), the paper's edges stop it, and
// a centred picture is only sized.
#include "layout/layout_text.h"
#include "layout_window.h"

#include <QTest>
#include <cmath>

namespace quorrel::test {
namespace {

using Field = LayoutModel::Field;

class PreviewDrag : public LayoutWindow {
  protected:
    // A drag on the picture from a point inside it (pixels of the image) by a distance.
    void Drag(QPoint from, QPoint by) {
        QTest::mousePress(w.imgPicture(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(w.imgPicture(), from + by);
        QTest::mouseRelease(w.imgPicture(), Qt::LeftButton, Qt::NoModifier, from + by);
    }
    // Tenths of a millimetre on the paper that a distance in preview pixels means.
    int TenthsX(int pixels) const {
        return static_cast<int>(std::lround(pixels / w.picPaper()->pixelsPerMmX() * 10));
    }
    int TenthsY(int pixels) const {
        return static_cast<int>(std::lround(pixels / w.picPaper()->pixelsPerMmY() * 10));
    }
    int value(Field f) const { return model.slider(f).value; }
};

TEST_F(PreviewDrag, DraggingThePictureMovesItByTheDistance) {
    GivePicture();
    model.SetSlider(Field::X, 100);
    model.SetSlider(Field::Y, 200);
    Drag({5, 5}, {40, 25});
    EXPECT_EQ(value(Field::X), 100 + TenthsX(40));
    EXPECT_EQ(value(Field::Y), 200 + TenthsY(25));
    // The texts and the image say the same as the sliders.
    EXPECT_EQ(text(w.txtPicX()), FormatFixed(value(Field::X) / 10.0));
    EXPECT_NEAR(w.imgPicture()->mmLeft(), value(Field::X) / 10.0, 0.01);
    EXPECT_EQ(value(Field::W), 400); // the size stays

    // The paper's edge stops it.
    Drag({5, 5}, {-2000, -2000});
    EXPECT_EQ(value(Field::X), 0);
    EXPECT_EQ(value(Field::Y), 0);
}

TEST_F(PreviewDrag, TheCornerSizesThePictureKeepingItsRatioWhenAsked) {
    GivePicture();
    model.Click(LayoutModel::Switch::KeepRatio);
    const QPoint corner(w.imgPicture()->width() - 2, w.imgPicture()->height() - 2);
    Drag(corner, {30, 0});
    EXPECT_EQ(value(Field::W), 400 + TenthsX(30));
    EXPECT_NEAR(value(Field::H) / 10.0, value(Field::W) / 10.0 * 30 / 40, 0.1);
    EXPECT_EQ(value(Field::X), 0); // sizing does not move it
}

TEST_F(PreviewDrag, ACentredPictureIsSizedNotMoved) {
    GivePicture();
    model.Click(LayoutModel::Switch::Center);
    const int x = value(Field::X);
    Drag({5, 5}, {40, 40});
    EXPECT_EQ(value(Field::X), x);
    const QPoint corner(w.imgPicture()->width() - 2, w.imgPicture()->height() - 2);
    Drag(corner, {20, 0});
    EXPECT_EQ(value(Field::W), 400 + TenthsX(20));
    // Centred again on the new size: (210 - W) / 2.
    EXPECT_NEAR(w.imgPicture()->mmLeft(), (210 - value(Field::W) / 10.0) / 2, 0.1);
}

TEST_F(PreviewDrag, ArrowKeysMoveByATenthOrAMillimetre) {
    GivePicture();
    w.picPaper()->setFocus();
    QTest::keyClick(w.picPaper(), Qt::Key_Right);
    QTest::keyClick(w.picPaper(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(value(Field::X), 1);
    EXPECT_EQ(value(Field::Y), 10);
    QTest::keyClick(w.picPaper(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(value(Field::X), 0); // not below the edge
}

} // namespace
} // namespace quorrel::test
