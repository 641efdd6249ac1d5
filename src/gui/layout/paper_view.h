#pragma once

#include <QWidget>

namespace quorrel {

class PictureImage;

// picPaper: the white sheet of the preview. Its inner scale is the paper in millimetres
// (scale width x scale height, origin at the top-left corner); it places its PictureImage
// children from their millimetre rectangles and clips what lies outside.
class PaperView : public QWidget {
    Q_OBJECT
  public:
    explicit PaperView(QWidget* parent = nullptr);

    // The inner scale. Until a paper is set it is the box's own size in screen millimetres.
    float scaleWidth() const;
    float scaleHeight() const;
    void setScale(float width, float height);

    // Pixels per paper millimetre along each axis.
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;

    // Places image, a child of this view, from its millimetre rectangle whenever the image
    // says that rectangle has changed.
    void holdImage(PictureImage* image);
    // Re-places one child image from its millimetre rectangle.
    void placeImage(PictureImage* image);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeAllImages();
    bool m_scaleSet = false;
    float m_scaleWidth = 0;
    float m_scaleHeight = 0;
};

} // namespace quorrel
