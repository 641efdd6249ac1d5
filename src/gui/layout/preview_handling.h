#pragma once

#include "layout/layout_model.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

namespace quorrel {

class PaperView;
class PictureImage;

// The picture moved and sized by hand in the paper preview: dragging the picture moves it,
// dragging its bottom-right corner sizes it, and the arrow keys move it by 0.1 mm while the
// preview has the focus (1 mm with Shift). Each step goes to the layout as the sliders' own
// settings do (in tenths of a millimetre, within the sliders' ranges), so keep ratio, fill and
// centring apply as they do there; while the picture is centred it can only be sized.
class PreviewHandling : public QObject {
  public:
    // Runs one of the user's actions on the model under the name of its handler; an error of
    // the model's goes where errors of the user's own actions go.
    using RunAction = std::function<void(const QString& handler, const std::function<void()>&)>;

    PreviewHandling(LayoutModel& model, PaperView* paper, PictureImage* image, RunAction run,
                    QObject* parent = nullptr);

    // How near the bottom-right corner, in pixels, a press sizes instead of moving.
    static constexpr int HandlePixels = 8;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Mode { None, Move, Size };
    bool onCorner(QPoint inImage) const;
    // Sets the slider to the value, kept within its range.
    void SetWithin(LayoutModel::Field field, int tenths, int minimum);
    void Move(int dxTenths, int dyTenths);

    LayoutModel& m_model;
    RunAction m_run;
    PaperView* m_paper;
    PictureImage* m_image;
    Mode m_mode = Mode::None;
    QPoint m_pressed; // where the press was, on the screen
    int m_startX = 0, m_startY = 0, m_startW = 0;
};

} // namespace quorrel
