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

    float scaleWidth() const { return m_scaleWidth; }
    float scaleHeight() const { return m_scaleHeight; }
    void setScale(float width, float height);

    // Pixels per paper millimetre along each axis.
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;

    // Re-places one child image from its millimetre rectangle.
    void placeImage(PictureImage* image);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAllImages();
    float m_scaleWidth;
    float m_scaleHeight;
};

} // namespace quorrel
