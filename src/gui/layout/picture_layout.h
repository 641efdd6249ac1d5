#pragma once

#include "layout/layout_controls.h"
#include "layout/layout_math.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QEvent;

namespace quorrel {

class Error;

// The layout state and procedures of the main window: PictureRatio, SkipSizeChange,
// UpdateSizeLimits, UpdateLayout and the click handlers of the three switches, plus the
// handlers of the sliders and text boxes. It connects itself to the controls it is given.
//
// Errors: the procedures have no error handler of their own. Called by another procedure
// (ShowPaper, OpenFile, the start-up restoring the switches, a slider set from code) an error
// ends them and reaches that caller. Run for the user's own action (a click on a switch, a
// slider moved by the user, a text committed), there is nothing above them, and the error goes
// to the error callback instead of into the event loop.
class PictureLayout : public QObject {
    Q_OBJECT
  public:
    // The receiver of errors of the user's own actions, with the name of the handler that
    // failed ("chkCenter_Click", "sclPicW_Change", "txtPicW_LostFocus"...); nothing above
    // those handlers would catch them. The window shows them as error reports.
    using HandlerErrorCallback = std::function<void(const Error&, const QString& handler)>;

    PictureLayout(const LayoutControls& controls, HandlerErrorCallback handlerError,
                  QObject* parent = nullptr);

    float PictureRatio = 1.3333334f;
    std::int16_t SkipSizeChange = 0;

    void UpdateSizeLimits();
    void UpdateLayout(Dimension dimension);
    void chkCenter_Click();
    void chkKeepRatio_Click();
    void chkMaxPrint_Click();

    // Replaces the receiver of errors of the user's own actions.
    void setHandlerErrorCallback(HandlerErrorCallback callback);

    const LayoutControls& controls() const { return m_c; }

  signals:
    // Emitted at the end of every run of UpdateLayout.
    void layoutUpdated(quorrel::Dimension dimension);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Margin { Left, Top };

    void ConnectSwitch(QCheckBox* box, const QString& handler, void (PictureLayout::*click)());
    void ConnectSlider(QScrollBar* slider, const QString& name, std::function<void()> scroll,
                       std::function<void()> change);
    void ConnectMarginSlider(QScrollBar* slider, const QString& name, Margin margin);
    void ConnectSizeSlider(QScrollBar* slider, const QString& name, Dimension dimension);
    void ConnectTextBox(QLineEdit* text);

    // Slider and text-box handlers.
    void MarginUpdate(Margin margin);
    void SizeDrag(Dimension dimension);
    void SizeChange(Dimension dimension);
    void Commit(QLineEdit* text);

    // Runs one handler. When the user's action started it, an error is passed to the error
    // callback; otherwise it propagates to the code that caused the event.
    void RunHandler(bool fromUser, const QString& handler, const std::function<void()>& body);
    // True when no layout procedure or handler is running: the event came from outside.
    bool atTopLevel() const { return m_depth == 0; }
    // A change notification that follows the user's action on that slider.
    bool takeUserChange(QScrollBar* slider);

    QScrollBar* SliderOf(const QLineEdit* text) const;
    QString NameOf(const QLineEdit* text) const;

    class Nesting; // counts m_depth up for its lifetime

    LayoutControls m_c;
    HandlerErrorCallback m_handlerError;
    int m_depth = 0; // how deeply layout procedures and handlers are nested right now
    // The slider position that a user's action (arrow, track, key, wheel, thumb release) is
    // about to make the value; the change notification that follows comes from the user.
    QScrollBar* m_userActionSlider = nullptr;
    int m_userActionPosition = 0;
    // A text box that got the focus by a mouse press: that press selects all instead of
    // placing the cursor.
    QLineEdit* m_selectOnPress = nullptr;
};

} // namespace quorrel
