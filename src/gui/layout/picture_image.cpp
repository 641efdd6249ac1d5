#include "layout/picture_image.h"

#include "platform/pictures/dib.h"
#include "platform/screen_profile.h"

#include <QPainter>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

namespace quorrel {

PictureImage::PictureImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void PictureImage::setPicture(std::shared_ptr<Picture> picture) {
    m_picture = std::move(picture);
    // The preview shows the picture's colours as the screen shows colours; this is done once,
    // on the preview's copy, never on the picture itself.
    m_preview = m_picture ? m_picture->ScreenCopy(previewCoverSize(), ScreenProfile()) : QImage();
    update();
}

void PictureImage::setPicture(const QImage& bitmap) {
    setPicture(BitmapToPicture(bitmap));
}

const QImage& PictureImage::fullPicture() const {
    static const QImage none;
    return m_picture ? m_picture->Image() : none;
}

QSize PictureImage::previewCoverSize() const {
    const QWidget* paper = parentWidget() ? parentWidget() : this;
    const double ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::ceil(paper->width() * ratio)),
                 static_cast<int>(std::ceil(paper->height() * ratio)));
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
    if (m_preview.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_preview);
    MarkFirstPaint();
}

void PictureImage::MarkFirstPaint() {
    // For the start-up benchmark (bench/window_start.py): with QUORREL_PAINT_MARK set, the first
    // paint of a picture says on standard error when it happened, in seconds of the monotonic
    // clock, which the benchmark compares with the moment it started the program.
    static bool marked = !qEnvironmentVariableIsSet("QUORREL_PAINT_MARK");
    if (marked)
        return;
    marked = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "quorrel: picture painted at %lld.%09ld\n",
                 static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
}

} // namespace quorrel
