#pragma once

#include "app/frm_main.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "platform/system/error.h"
#include "support/error_of.h"
#include "support/program_folder.h"

#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quorrel::test {

// The thumb of a scroll bar, in its own pixels.
inline QRect ThumbRect(QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider,
                                        bar);
}

// The real main window on an A4 portrait paper, as the paper preview would leave it, in a
// user's locale with "." as the decimal separator.
class LayoutWindow : public ::testing::Test {
  protected:
    LayoutWindow() : w(folder.window()), layout(w.layout()), model(layout.model()) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetPaper(210, 297);
        QObject::connect(&layout, &WindowLayout::layoutUpdated, &layout,
                         [this](Dimension) { ++layoutRuns; });
    }
    ~LayoutWindow() override { QLocale::setDefault(QLocale::system()); }

    // The paper as the paper preview shows it (A4's code, portrait).
    void SetPaper(int widthMm, int heightMm) {
        model.ShowPaper(
            {static_cast<std::int16_t>(widthMm), static_cast<std::int16_t>(heightMm), 9, 1});
    }

    // A picture in imgPicture, as the picture loader leaves it: by default 40 x 30 mm, of the
    // ratio 1.3333334.
    void GivePicture(float widthMm = 40, float heightMm = 30) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        w.imgPicture()->setPicture(picture);
        model.PictureLoaded(widthMm, heightMm);
    }

    // A switch restored to a stored value, as the start-up does.
    void SetSwitch(LayoutModel::Switch which, std::int16_t value) { model.SetSwitch(which, value); }

    QString text(QLineEdit* box) const { return box->text(); }
    QRectF imageMm() const {
        return {w.imgPicture()->mmLeft(), w.imgPicture()->mmTop(), w.imgPicture()->mmWidth(),
                w.imgPicture()->mmHeight()};
    }

    ProgramFolder folder;
    FrmMain& w;
    WindowLayout& layout;
    LayoutModel& model;
    int layoutRuns = 0;
};

} // namespace quorrel::test
