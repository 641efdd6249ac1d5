#include "layout/window_layout.h"

#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/preview_handling.h"
#include "layout/sheet_backdrop.h"
#include "layout/switch_check_box.h"
#include "platform/check_state_signal.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"
#include "platform/system/units.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <array>

namespace quorrel {
namespace {

constexpr LayoutModel::Field kFields[] = {LayoutModel::Field::X, LayoutModel::Field::Y,
                                          LayoutModel::Field::W, LayoutModel::Field::H};

// The names of the controls, as the error report names the handler that failed.
QString SliderName(LayoutModel::Field field) {
    static const char* const names[] = {"sclPicX", "sclPicY", "sclPicW", "sclPicH"};
    return QString::fromLatin1(names[static_cast<int>(field)]);
}
QString TextName(LayoutModel::Field field) {
    static const char* const names[] = {"txtPicX", "txtPicY", "txtPicW", "txtPicH"};
    return QString::fromLatin1(names[static_cast<int>(field)]);
}
QString ClickName(LayoutModel::Switch which) {
    static const char* const names[] = {"chkCenter_Click", "chkKeepRatio_Click",
                                        "chkMaxPrint_Click"};
    return QString::fromLatin1(names[static_cast<int>(which)]);
}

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

// Marks a change of the model being shown on the controls, for as long as the object lives:
// what the controls signal meanwhile is that change, not the user's action.
class WindowLayout::Showing {
  public:
    explicit Showing(WindowLayout& layout) : m_layout(layout) { ++m_layout.m_depth; }
    ~Showing() { --m_layout.m_depth; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

  private:
    WindowLayout& m_layout;
};

WindowLayout::WindowLayout(const LayoutControls& controls, HandlerErrorCallback handlerError,
                           QObject* parent)
    : QObject(parent), m_c(controls),
      // Before any paper the paper is the preview box as it stands.
      m_model(controls.picPaper->scaleWidth(), controls.picPaper->scaleHeight()),
      m_handlerError(std::move(handlerError)) {
    for (Switch which : {Switch::Center, Switch::KeepRatio, Switch::MaxPrint})
        ConnectSwitch(which);
    for (Field field : kFields) {
        ConnectSlider(field);
        ConnectTextBox(field);
    }
    // The picture moved and sized by hand in the preview, as the user's own actions.
    new PreviewHandling(
        m_model, m_c.picPaper, m_c.imgPicture,
        [this](const QString& handler, const std::function<void()>& body) {
            RunHandler(true, handler, body);
        },
        this);
    // The controls start as the model does.
    {
        const Showing showing(*this);
        for (Field field : kFields) {
            SliderChanged(field);
            TextChanged(field);
        }
        for (Switch which : {Switch::Center, Switch::KeepRatio, Switch::MaxPrint})
            SwitchChanged(which);
        EnabledChanged();
    }
    m_model.SetView(this);
}

WindowLayout::~WindowLayout() {
    m_model.SetView(nullptr);
}

void WindowLayout::setHandlerErrorCallback(HandlerErrorCallback callback) {
    m_handlerError = std::move(callback);
}

QScrollBar* WindowLayout::sliderOf(Field field) const {
    const std::array sliders{m_c.sclPicX, m_c.sclPicY, m_c.sclPicW, m_c.sclPicH};
    return sliders[static_cast<std::size_t>(field)];
}

QLineEdit* WindowLayout::textOf(Field field) const {
    const std::array texts{m_c.txtPicX, m_c.txtPicY, m_c.txtPicW, m_c.txtPicH};
    return texts[static_cast<std::size_t>(field)];
}

SwitchCheckBox* WindowLayout::boxOf(Switch which) const {
    const std::array boxes{m_c.chkCenter, m_c.chkKeepRatio, m_c.chkMaxPrint};
    return boxes[static_cast<std::size_t>(which)];
}

bool WindowLayout::fieldOf(const QObject* text, Field& field) const {
    for (Field f : kFields)
        if (textOf(f) == text) {
            field = f;
            return true;
        }
    return false;
}

void WindowLayout::RunHandler(bool fromUser, const QString& handler,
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

// --- the model's changes onto the controls ------------------------------------------------

void WindowLayout::SliderChanged(Field field) {
    const Showing showing(*this);
    QScrollBar* bar = sliderOf(field);
    const LayoutModel::Slider& s = m_model.slider(field);
    if (bar->maximum() != s.maximum)
        bar->setMaximum(s.maximum);
    // A thumb being dragged stands where the user holds it; the value proper follows on
    // release.
    if (bar->value() != s.value)
        bar->setValue(s.value);
}

void WindowLayout::TextChanged(Field field) {
    const Showing showing(*this);
    QLineEdit* box = textOf(field);
    if (box->text() != m_model.text(field))
        box->setText(m_model.text(field));
}

void WindowLayout::ImageChanged() {
    const Showing showing(*this);
    const LayoutModel::Rectangle& r = m_model.image();
    m_c.imgPicture->setMmGeometry(r.left, r.top, r.width, r.height);
}

void WindowLayout::SwitchChanged(Switch which) {
    const Showing showing(*this);
    SwitchCheckBox* box = boxOf(which);
    const Qt::CheckState state = CheckStateOf(m_model.switchValue(which));
    if (box->checkState() != state)
        box->setCheckState(state);
}

void WindowLayout::EnabledChanged() {
    const Showing showing(*this);
    for (QWidget* control :
         {static_cast<QWidget*>(m_c.sclPicX), static_cast<QWidget*>(m_c.sclPicY),
          static_cast<QWidget*>(m_c.txtPicX), static_cast<QWidget*>(m_c.txtPicY)})
        control->setEnabled(m_model.marginsEnabled());
    m_c.chkMaxPrint->setEnabled(m_model.fillEnabled());
}

void WindowLayout::PaperChanged() {
    const Showing showing(*this);
    // Half the paper, in millimetres of the screen; without borders the sheet stays at
    // (0, 0). Inside, one unit is one millimetre of paper.
    const float halfWidth = static_cast<float>(m_model.paperWidth() / 2.0);
    const float halfHeight = static_cast<float>(m_model.paperHeight() / 2.0);
    auto pixelsX = [](double mm) { return static_cast<int>(RoundHalfEven(ScreenMmToPixelsX(mm))); };
    auto pixelsY = [](double mm) { return static_cast<int>(RoundHalfEven(ScreenMmToPixelsY(mm))); };
    m_c.picPaper->setGeometry(pixelsX(m_borders.left / 2), pixelsY(m_borders.top / 2),
                              pixelsX(halfWidth), pixelsY(halfHeight));
    m_c.picPaper->setScale(m_model.paperWidth(), m_model.paperHeight());
    // The whole sheet behind it, where it is larger than the printable area.
    if (!m_backdrop && m_c.picPaper->parentWidget())
        m_backdrop = new SheetBackdrop(m_c.picPaper->parentWidget(), this);
    if (m_backdrop)
        m_backdrop->setSheet(
            m_borders == SheetBorders{}
                ? QRect()
                : QRect(0, 0,
                        pixelsX((m_borders.left + m_model.paperWidth() + m_borders.right) / 2),
                        pixelsY((m_borders.top + m_model.paperHeight() + m_borders.bottom) / 2)));
}

void WindowLayout::PaperCaptionChanged() {
    const Showing showing(*this);
    m_c.lblPaperSize->setText(m_model.paperCaption());
    m_c.lblPaperSize->adjustSize();
    emit paperShown();
}

void WindowLayout::LayoutUpdated(Dimension dimension) {
    const Showing showing(*this);
    emit layoutUpdated(dimension);
}

// --- the user's actions onto the model ------------------------------------------------------

void WindowLayout::ConnectSwitch(Switch which) {
    SwitchCheckBox* box = boxOf(which);
    connect(box, &SwitchCheckBox::clickedByUser, this, [this, which] {
        RunHandler(atTopLevel(), ClickName(which), [this, which] { m_model.Click(which); });
    });
    // A state set on the box from outside the layout is the program setting the switch.
    ConnectCheckState(box, this, [this, which](Qt::CheckState state) {
        if (atTopLevel())
            m_model.SetSwitch(which, SwitchValueOf(state));
    });
}

bool WindowLayout::takeUserChange(const QScrollBar* slider) {
    const bool fromUser = m_userActionSlider == slider && m_userActionPosition == slider->value();
    m_userActionSlider = nullptr;
    return fromUser && atTopLevel();
}

void WindowLayout::ConnectSlider(Field field) {
    QScrollBar* slider = sliderOf(field);
    const QString name = SliderName(field);
    connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider](int) {
        // The user's action has placed the position; the value follows it right after.
        m_userActionSlider = slider;
        m_userActionPosition = slider->sliderPosition();
    });
    // Only a drag of the thumb raises sliderMoved.
    connect(slider, &QAbstractSlider::sliderMoved, this, [this, field, name](int position) {
        if (atTopLevel())
            RunHandler(true, name + QStringLiteral("_Scroll"),
                       [this, field, position] { m_model.Drag(field, position); });
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, field, name] {
        if (atTopLevel())
            RunHandler(true, name + QStringLiteral("_Change"),
                       [this, field] { m_model.EndDrag(field); });
    });
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider, field, name](int value) {
        if (!atTopLevel())
            return; // the model setting the slider
        RunHandler(takeUserChange(slider), name + QStringLiteral("_Change"),
                   [this, field, value] { m_model.SetSlider(field, value); });
    });
}

void WindowLayout::ConnectTextBox(Field field) {
    QLineEdit* text = textOf(field);
    text->installEventFilter(this);
    connect(text, &QLineEdit::textChanged, this, [this, field](const QString& typed) {
        if (atTopLevel())
            m_model.Type(field, typed);
    });
}

void WindowLayout::Commit(Field field, const QString& handler) {
    RunHandler(atTopLevel(), handler, [this, field] { m_model.Commit(field); });
}

void WindowLayout::CommitText(const QWidget* control) {
    Field field;
    if (fieldOf(control, field))
        Commit(field, TextName(field) + QStringLiteral("_LostFocus"));
}

bool WindowLayout::eventFilter(QObject* watched, QEvent* event) {
    Field field;
    if (!fieldOf(watched, field))
        return QObject::eventFilter(watched, event);
    QLineEdit* text = textOf(field);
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
            Commit(field, TextName(field) + QStringLiteral("_KeyPress"));
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_selectOnPress == text)
            m_selectOnPress = nullptr;
        if (IsFocusWithinWindow(static_cast<QFocusEvent*>(event)))
            Commit(field, TextName(field) + QStringLiteral("_LostFocus"));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorrel
