#include "layout/picture_image.h"

#include <QPainter>

namespace quorrel {

PictureImage::PictureImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void PictureImage::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureImage::setMmLeft(float left) {
    setMmGeometry(left, m_top, m_width, m_height);
}
void PictureImage::setMmTop(float top) {
    setMmGeometry(m_left, top, m_width, m_height);
}
void PictureImage::setMmWidth(float width) {
    setMmGeometry(m_left, m_top, width, m_height);
}
void PictureImage::setMmHeight(float height) {
    setMmGeometry(m_left, m_top, m_width, height);
}

void PictureImage::setMmGeometry(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    emit mmGeometryChanged();
}

void PictureImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

} // namespace quorrel
