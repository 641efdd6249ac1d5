// The wiring of the layout to the main window's controls, and the handlers of the sliders and
// text boxes.
#include "layout/layout_switch.h"
#include "layout/layout_text.h"
#include "layout/picture_image.h"
#include "layout/picture_layout.h"
#include "layout/picture_layout_nesting.h"
#include "platform/system/error.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace quorrel {
namespace {

// Focus that moves to another program or into a popup menu and back is no change of focus
// within the window: the text box neither commits nor selects for it.
bool IsFocusWithinWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

PictureLayout::PictureLayout(const LayoutControls& controls, HandlerErrorCallback handlerError,
                             QObject* parent)
    : QObject(parent), m_c(controls), m_handlerError(std::move(handlerError)) {
    ConnectSwitch(m_c.chkCenter, QStringLiteral("chkCenter_Click"),
                  &PictureLayout::chkCenter_Click);
    ConnectSwitch(m_c.chkKeepRatio, QStringLiteral("chkKeepRatio_Click"),
                  &PictureLayout::chkKeepRatio_Click);
    ConnectSwitch(m_c.chkMaxPrint, QStringLiteral("chkMaxPrint_Click"),
                  &PictureLayout::chkMaxPrint_Click);
    ConnectMarginSlider(m_c.sclPicX, QStringLiteral("sclPicX"), Margin::Left);
    ConnectMarginSlider(m_c.sclPicY, QStringLiteral("sclPicY"), Margin::Top);
    ConnectSizeSlider(m_c.sclPicW, QStringLiteral("sclPicW"), Dimension::Width);
    ConnectSizeSlider(m_c.sclPicH, QStringLiteral("sclPicH"), Dimension::Height);
    for (QLineEdit* text : {m_c.txtPicX, m_c.txtPicY, m_c.txtPicW, m_c.txtPicH})
        ConnectTextBox(text);
}

void PictureLayout::setHandlerErrorCallback(HandlerErrorCallback callback) {
    m_handlerError = std::move(callback);
}

void PictureLayout::RunHandler(bool fromUser, const QString& handler,
                               const std::function<void()>& body) {
    if (!fromUser) {
        body();
        return;
    }
    try {
        body();
    } catch (const Error& error) {
        if (m_handlerError)
            m_handlerError(error, handler);
    }
}

// --- switches -----------------------------------------------------------------------------

void PictureLayout::ConnectSwitch(QCheckBox* box, const QString& handler,
                                  void (PictureLayout::*click)()) {
    // stateChanged fires for every real change of state, the user's click or the program's
    // assignment alike, and never for an assignment of the current state.
    connect(box, &QCheckBox::stateChanged, this, [this, box, handler, click](int) {
        const auto* layoutSwitch = qobject_cast<const LayoutSwitch*>(box);
        const bool fromUser = atTopLevel() && layoutSwitch && layoutSwitch->isUserClick();
        RunHandler(fromUser, handler, [this, click] { (this->*click)(); });
    });
}

// --- sliders ------------------------------------------------------------------------------

bool PictureLayout::takeUserChange(QScrollBar* slider) {
    const bool fromUser = m_userActionSlider == slider && m_userActionPosition == slider->value();
    m_userActionSlider = nullptr;
    return fromUser && atTopLevel();
}

void PictureLayout::ConnectSlider(QScrollBar* slider, const QString& name,
                                  std::function<void()> scroll, std::function<void()> change) {
    connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider](int) {
        // The user's action has placed the position; the value follows it right after.
        m_userActionSlider = slider;
        m_userActionPosition = slider->sliderPosition();
    });
    // Only a drag of the thumb raises sliderMoved.
    connect(slider, &QAbstractSlider::sliderMoved, this, [this, name, scroll](int) {
        RunHandler(atTopLevel(), name + QStringLiteral("_Scroll"), [this, &scroll] {
            const Nesting nesting(*this);
            scroll();
        });
    });
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider, name, change](int) {
        RunHandler(takeUserChange(slider), name + QStringLiteral("_Change"), [this, &change] {
            const Nesting nesting(*this);
            change();
        });
    });
}

void PictureLayout::ConnectMarginSlider(QScrollBar* slider, const QString& name, Margin margin) {
    // Scroll and change run the same update.
    auto update = [this, margin] { MarginUpdate(margin); };
    ConnectSlider(slider, name, update, update);
}

void PictureLayout::ConnectSizeSlider(QScrollBar* slider, const QString& name,
                                      Dimension dimension) {
    ConnectSlider(
        slider, name, [this, dimension] { SizeDrag(dimension); },
        [this, dimension] { SizeChange(dimension); });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, slider] {
        // A drag that ends where it began changes nothing, so no change notification will
        // consume the flag the drag set; left standing it would swallow the next change.
        if (slider->sliderPosition() == slider->value())
            SkipSizeChange = 0;
    });
}

void PictureLayout::MarginUpdate(Margin margin) {
    const bool left = margin == Margin::Left;
    QScrollBar* slider = left ? m_c.sclPicX : m_c.sclPicY;
    const float v = TenthsToMm(slider->sliderPosition());
    (left ? m_c.txtPicX : m_c.txtPicY)->setText(FormatFixed(v));
    if (left)
        m_c.imgPicture->setMmLeft(v);
    else
        m_c.imgPicture->setMmTop(v);
}

void PictureLayout::SizeDrag(Dimension dimension) {
    UpdateLayout(dimension);
    // The release of the thumb raises a change notification that must not repeat the update.
    SkipSizeChange = 1;
}

void PictureLayout::SizeChange(Dimension dimension) {
    if (SkipSizeChange != 0) {
        SkipSizeChange = 0;
        return;
    }
    UpdateLayout(dimension);
}

// --- text boxes ---------------------------------------------------------------------------

void PictureLayout::ConnectTextBox(QLineEdit* text) {
    text->installEventFilter(this);
}

QScrollBar* PictureLayout::SliderOf(const QLineEdit* text) const {
    if (text == m_c.txtPicX)
        return m_c.sclPicX;
    if (text == m_c.txtPicY)
        return m_c.sclPicY;
    if (text == m_c.txtPicW)
        return m_c.sclPicW;
    if (text == m_c.txtPicH)
        return m_c.sclPicH;
    return nullptr;
}

QString PictureLayout::NameOf(const QLineEdit* text) const {
    if (text == m_c.txtPicX)
        return QStringLiteral("txtPicX");
    if (text == m_c.txtPicY)
        return QStringLiteral("txtPicY");
    if (text == m_c.txtPicW)
        return QStringLiteral("txtPicW");
    return QStringLiteral("txtPicH");
}

bool PictureLayout::eventFilter(QObject* watched, QEvent* event) {
    auto* text = qobject_cast<QLineEdit*>(watched);
    if (!text || !SliderOf(text))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (IsFocusWithinWindow(focus)) {
            text->selectAll();
            // The press that gave the focus would place the cursor and drop the selection.
            m_selectOnPress = focus->reason() == Qt::MouseFocusReason ? text : nullptr;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_selectOnPress == text &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_selectOnPress = nullptr;
            text->selectAll();
            return true;
        }
        m_selectOnPress = nullptr;
        break;
    case QEvent::KeyPress:
        if (IsEnter(static_cast<QKeyEvent*>(event))) {
            // Enter commits and is discarded: nothing is inserted and the focus stays.
            RunHandler(atTopLevel(), NameOf(text) + QStringLiteral("_KeyPress"),
                       [this, text] { Commit(text); });
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_selectOnPress == text)
            m_selectOnPress = nullptr;
        if (IsFocusWithinWindow(static_cast<QFocusEvent*>(event)))
            RunHandler(atTopLevel(), NameOf(text) + QStringLiteral("_LostFocus"),
                       [this, text] { Commit(text); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PictureLayout::Commit(QLineEdit* text) {
    const Nesting nesting(*this);
    QScrollBar* slider = SliderOf(text);
    if (const auto value = AcceptedSliderValue(text->text(), slider->maximum())) {
        // The slider's change notification, if the value changes, rewrites the text.
        slider->setValue(*value);
        return;
    }
    // Refused: the text returns to the slider's value, without a message.
    text->setText(FormatFixed(TenthsToMm(slider->value())));
}

} // namespace quorrel
