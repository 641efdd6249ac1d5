#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace quorrel::test {

// A picture in four quadrants of distinct colours: red, green above; blue, yellow below. Any
// mirroring or turning shows in which colour lies in which corner.
inline QImage QuadrantPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w = width / 2, h = height / 2;
    painter.fillRect(0, 0, w, h, QColor(255, 0, 0));
    painter.fillRect(w, 0, width - w, h, QColor(0, 255, 0));
    painter.fillRect(0, h, w, height - h, QColor(0, 0, 255));
    painter.fillRect(w, h, width - w, height - h, QColor(255, 255, 0));
    return picture;
}

} // namespace quorrel::test
