#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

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

// Writes a picture of one colour to the file in the format and returns the file's path.
inline QString WritePicture(const QString& path, QSize size, const char* format = "BMP") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

// A picture as a JPEG file of Qt's writer (a JFIF segment, then the tables and the frame).
inline QByteArray JpegOf(const QImage& picture, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

// A JPEG with an orientation tag: an Exif segment right after the start-of-image marker.
inline QByteArray WithOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("II*\0\x08\0\0\0\x01\0", 10);
    char entry[12] = {0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    qToLittleEndian<quint16>(orientation, entry + 8);
    tiff.append(entry, 12).append(QByteArray(4, '\0'));
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    qToBigEndian<quint16>(quint16(app1.size() + 2), length);
    segment.append(length, 2).append(app1);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace quorrel::test
