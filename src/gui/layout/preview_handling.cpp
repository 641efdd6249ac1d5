/*
 * Turns mouse and key events on the paper and the picture into slider values of the layout model.
 * A left press on the picture stores the pointer position and the slider values and picks a mode,
 * the moves that follow work from that stored start, and the release clears the mode. Arrow keys
 * need no mode and step from the current values. Both paths change the model inside m_run and
 * through SetWithin.
 */
#include "layout/preview_handling.h"

#include "layout/layout_model.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace quorrel {
namespace {

using Field = LayoutModel::Field;

// Rounds to the nearest tenth, halves away from zero: 2.26 mm gives 23, -2.26 mm gives -23.
int Tenths(double millimetres) {
    return static_cast<int>(std::lround(millimetres * 10.0));
}

} // namespace

PreviewHandling::PreviewHandling(LayoutModel& model, PaperView* paper, PictureImage* image,
                                 RunAction run, QObject* parent)
    : QObject(parent), m_model(model), m_run(std::move(run)), m_paper(paper), m_image(image) {
    m_image->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hover.
    m_image->setMouseTracking(true);
    m_paper->installEventFilter(this);
    // A click on the preview gives it the keyboard; Tab reaches it too.
    m_paper->setFocusPolicy(Qt::StrongFocus);
}

bool PreviewHandling::onCorner(QPoint inImage) const {
    return inImage.x() >= m_image->width() - HandlePixels &&
           inImage.y() >= m_image->height() - HandlePixels;
}

void PreviewHandling::SetWithin(Field field, int tenths, int minimum) {
    // std::clamp needs an upper bound no lower than the minimum; with a maximum of 0 and a minimum
    // of 1 the result is 1.
    const int value = std::clamp(tenths, minimum, std::max(minimum, m_model.slider(field).maximum));
    // A drag held beyond the end of the range keeps giving the same value, which is not set again.
    if (value != m_model.slider(field).value)
        m_model.SetSlider(field, value);
}

void PreviewHandling::Move(int dxTenths, int dyTenths) {
    if (!m_model.hasPicture() || !m_model.marginsEnabled())
        return;
    // An axis without a step is left alone, so a key for one direction never sets the other
    // slider.
    if (dxTenths != 0)
        SetWithin(Field::X, m_model.slider(Field::X).value + dxTenths, 0);
    if (dyTenths != 0)
        SetWithin(Field::Y, m_model.slider(Field::Y).value + dyTenths, 0);
}

bool PreviewHandling::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_paper && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        switch (key->key()) {
        case Qt::Key_Left:
            m_run(QStringLiteral("picPaper_KeyDown"), [&] { Move(-step, 0); });
            return true;
        case Qt::Key_Right:
            m_run(QStringLiteral("picPaper_KeyDown"), [&] { Move(step, 0); });
            return true;
        case Qt::Key_Up:
            m_run(QStringLiteral("picPaper_KeyDown"), [&] { Move(0, -step); });
            return true;
        case Qt::Key_Down:
            m_run(QStringLiteral("picPaper_KeyDown"), [&] { Move(0, step); });
            return true;
        default:
            return false;
        }
    }
    if (watched != m_image)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_model.hasPicture())
            return false;
        m_paper->setFocus(Qt::MouseFocusReason);
        // Screen coordinates, because the picture moves under the pointer during a drag and
        // positions relative to it would shift too.
        m_pressed = mouse->globalPosition().toPoint();
        m_startX = m_model.slider(Field::X).value;
        m_startY = m_model.slider(Field::Y).value;
        m_startW = m_model.slider(Field::W).value;
        // The corner is tested first, so sizing stays possible while the margins are disabled.
        m_mode = onCorner(mouse->position().toPoint()) ? Mode::Size
                 : m_model.marginsEnabled()            ? Mode::Move
                                                       : Mode::None;
        return m_mode != Mode::None;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_mode == Mode::None) {
            // The cursor tells what a press there would do.
            const bool corner = m_model.hasPicture() && onCorner(mouse->position().toPoint());
            m_image->setCursor(corner ? Qt::SizeFDiagCursor
                               : m_model.hasPicture() && m_model.marginsEnabled()
                                   ? Qt::SizeAllCursor
                                   : Qt::ArrowCursor);
            return false;
        }
        // The distance is the total since the press, added to the start values, so rounding does
        // not add up over many moves. With 3 pixels per mm, 30 pixels are 10 mm, or 100 tenths; a
        // start of 50 becomes 150.
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressed;
        const int dx = Tenths(moved.x() / m_paper->pixelsPerMmX());
        const int dy = Tenths(moved.y() / m_paper->pixelsPerMmY());
        // The body refers to locals of this call, so m_run has to run it before returning.
        m_run(QStringLiteral("imgPicture_MouseMove"), [&] {
            if (m_mode == Mode::Move) {
                SetWithin(Field::X, m_startX + dx, 0);
                SetWithin(Field::Y, m_startY + dy, 0);
            } else {
                // Only the horizontal distance counts for sizing, and the width stays at least one
                // tenth.
                SetWithin(Field::W, m_startW + dx, 1);
            }
        });
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_mode == Mode::None)
            return false;
        m_mode = Mode::None;
        return true;
    default:
        return false;
    }
}

} // namespace quorrel
