#pragma once

#include <QImage>
#include <QWidget>

namespace quorrel {

// imgPicture: the picture on the preview paper. It stretches its picture to its own size and
// is positioned by a rectangle in paper millimetres (32-bit floats) held here; the paper view
// that holds it turns that rectangle into pixels whenever it changes.
class PictureImage : public QWidget {
    Q_OBJECT
  public:
    explicit PictureImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    float mmLeft() const { return m_left; }
    float mmTop() const { return m_top; }
    float mmWidth() const { return m_width; }
    float mmHeight() const { return m_height; }
    void setMmLeft(float left);
    void setMmTop(float top);
    void setMmWidth(float width);
    void setMmHeight(float height);
    void setMmGeometry(float left, float top, float width, float height);

  signals:
    // The millimetre rectangle has been set.
    void mmGeometryChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_picture;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

} // namespace quorrel
