#pragma once

#include "app/frm_main.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/picture_layout.h"
#include "layout/switch_value.h"
#include "platform/system/error.h"
#include "support/error_of.h"
#include "support/program_folder.h"

#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quorrel::test {

// The real main window on an A4 portrait paper, as the paper preview would leave it, in a
// user's locale with "." as the decimal separator.
class LayoutWindow : public ::testing::Test {
  protected:
    LayoutWindow() : w(folder.window()), layout(*w.layout) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetPaper(210, 297);
        QObject::connect(&layout, &PictureLayout::layoutUpdated, &layout,
                         [this](Dimension) { ++layoutRuns; });
    }
    ~LayoutWindow() override { QLocale::setDefault(QLocale::system()); }

    void SetPaper(int widthMm, int heightMm) {
        w.picPaper->setScale(static_cast<float>(widthMm), static_cast<float>(heightMm));
        w.sclPicX->setMaximum(widthMm * 10);
        w.sclPicY->setMaximum(heightMm * 10);
        layout.UpdateSizeLimits();
    }

    // A picture in imgPicture, as the picture loader leaves it.
    void GivePicture() {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        w.imgPicture->setPicture(picture);
    }

    void SetSwitch(QCheckBox* box, std::int16_t value) { SetSwitchValue(box, value); }

    QString text(QLineEdit* box) const { return box->text(); }
    QRectF imageMm() const {
        return {w.imgPicture->mmLeft(), w.imgPicture->mmTop(), w.imgPicture->mmWidth(),
                w.imgPicture->mmHeight()};
    }

    ProgramFolder folder;
    FrmMain& w;
    PictureLayout& layout;
    int layoutRuns = 0;
};

} // namespace quorrel::test
