#pragma once

#include "platform/pictures/picture.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace quorrel {

// imgPicture: the picture on the preview paper. It stretches its picture to its own size and
// is positioned by a rectangle in paper millimetres (32-bit floats) held here; the paper view
// that holds it turns that rectangle into pixels whenever it changes.
//
// It holds the current picture object at full resolution (for printing) and draws from a copy
// made once per picture at about the paper's pixel size, so that moving a slider never scales
// the full picture.
class PictureImage : public QWidget {
    Q_OBJECT
  public:
    explicit PictureImage(QWidget* parent = nullptr);

    // Makes the picture the current one (null: none) and its preview copy.
    void setPicture(std::shared_ptr<Picture> picture);
    // A picture made from a bitmap.
    void setPicture(const QImage& bitmap);
    const std::shared_ptr<Picture>& picture() const { return m_picture; }
    bool hasPicture() const { return m_picture != nullptr; }

    // The current picture at full resolution, as it is printed; a null image when there is
    // none. A large photo is decoded in full on this first call, which throws
    // Error(InvalidPicture) when it cannot be.
    const QImage& fullPicture() const;
    // The copy that the preview draws.
    const QImage& previewCopy() const { return m_preview; }
    // The size in device pixels that the preview copy covers: the whole paper, the largest
    // the picture is drawn.
    QSize previewCoverSize() const;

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
    static void MarkFirstPaint();
    std::shared_ptr<Picture> m_picture;
    QImage m_preview;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

} // namespace quorrel
