/*
 * Turns millimetre rectangles into pixel geometry for the child images. A new scale, a resize and
 * an image's own change signal all end in placeImage, which works out the pixels per millimetre
 * afresh each time. An image's own changes are followed only after holdImage has connected it.
 */
#include "layout/paper_view.h"

#include "layout/picture_image.h"
#include "platform/system/numbers.h"
#include "platform/system/units.h"

#include <QPalette>

#include <cmath>

namespace quorrel {

PaperView::PaperView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

float PaperView::scaleWidth() const {
    return m_scaleSet ? m_scaleWidth : ToSingle(width() / ScreenMmToPixelsX(1.0));
}

float PaperView::scaleHeight() const {
    return m_scaleSet ? m_scaleHeight : ToSingle(height() / ScreenMmToPixelsY(1.0));
}

void PaperView::setScale(float width, float height) {
    m_scaleSet = true;
    m_scaleWidth = width;
    m_scaleHeight = height;
    // A new scale at an unchanged widget size raises no resize event, so the images are placed
    // again here.
    placeAllImages();
}

double PaperView::pixelsPerMmX() const {
    // A scale of no extent places nothing sensibly; fall back to screen millimetres.
    if (!m_scaleSet || !(m_scaleWidth > 0))
        return ScreenMmToPixelsX(1.0);
    // A sheet 420 pixels wide with a scale width of 210 gives 2 pixels per millimetre.
    return width() / static_cast<double>(m_scaleWidth);
}

double PaperView::pixelsPerMmY() const {
    if (!m_scaleSet || !(m_scaleHeight > 0))
        return ScreenMmToPixelsY(1.0);
    return height() / static_cast<double>(m_scaleHeight);
}

void PaperView::holdImage(PictureImage* image) {
    connect(image, &PictureImage::mmGeometryChanged, this, [this, image] { placeImage(image); });
}

void PaperView::placeImage(PictureImage* image) {
    const double sx = pixelsPerMmX();
    const double sy = pixelsPerMmY();
    const double left = image->mmLeft() * sx;
    const double top = image->mmTop() * sy;
    const double right = left + image->mmWidth() * sx;
    const double bottom = top + image->mmHeight() * sy;
    auto px = [](double v) {
        // Keep far-off positions within what a widget geometry can hold.
        return static_cast<int>(std::clamp(std::round(v), -1.0e6, 1.0e6));
    };
    // Edges are rounded, not the size: left 10.4 and width 5.4 span 10 to 16, so 6 pixels rather
    // than 5.
    image->setGeometry(px(left), px(top), std::max(0, px(right) - px(left)),
                       std::max(0, px(bottom) - px(top)));
}

void PaperView::resizeEvent(QResizeEvent*) {
    placeAllImages();
}

void PaperView::placeAllImages() {
    for (PictureImage* image : findChildren<PictureImage*>(Qt::FindDirectChildrenOnly))
        placeImage(image);
}

} // namespace quorrel
