#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

namespace quorrel::test {

// The first page of a PDF rendered by pdftoppm at 600 dpi, and what is printed on it.
class RenderedPage {
  public:
    static constexpr double Dpi = 600;

    // Renders the file; image() is null when pdftoppm fails (error() says why).
    explicit RenderedPage(const QString& pdfFile);

    const QImage& image() const { return m_image; }
    QString error() const { return m_error; }
    int pages() const { return m_pages; }
    // The sheet in millimetres.
    QSizeF sheetMm() const;
    // The bounding box of everything that is not white, in millimetres from the sheet's
    // top-left corner; empty when the page is blank.
    QRectF inkMm() const;
    // The colour a little inside each corner of the ink's bounding box.
    QColor topLeft() const { return inset(0, 0); }
    QColor topRight() const { return inset(1, 0); }
    QColor bottomLeft() const { return inset(0, 1); }
    QColor bottomRight() const { return inset(1, 1); }

  private:
    QColor inset(int right, int bottom) const;
    QImage m_image;
    QString m_error;
    int m_pages = 0;
    QRect m_ink;
};

// True when two colours differ by at most a little in each channel.
bool Near(const QColor& a, const QColor& b);

} // namespace quorrel::test
