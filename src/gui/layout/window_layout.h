#pragma once

#include "layout/layout_controls.h"
#include "layout/layout_model.h"

#include <QObject>
#include <QString>
#include <functional>

class QEvent;
class QWidget;

namespace quorrel {

class Error;

// The main window's layout controls as a view of LayoutModel. The model decides everything:
// the controls show its values as it changes them, and each action of the user (a click on a
// switch, a slider moved or dragged, a text typed and committed) is forwarded to it. The
// program's own steps (a paper shown, a picture loaded, a switch restored) call the model.
//
// Errors: the model's procedures have no error handler of their own. Called by the program
// (the paper preview, the picture loader, the start-up) an error reaches that caller. Run for
// the user's own action there is nothing above them, and the error goes to the error
// callback with the name of the handler that failed instead of into the event loop.
class WindowLayout : public QObject, private LayoutModel::View {
    Q_OBJECT
  public:
    // The receiver of errors of the user's own actions, with the name of the handler that
    // failed ("chkCenter_Click", "sclPicW_Change", "txtPicW_LostFocus"...).
    using HandlerErrorCallback = std::function<void(const Error&, const QString& handler)>;

    WindowLayout(const LayoutControls& controls, HandlerErrorCallback handlerError,
                 QObject* parent = nullptr);
    ~WindowLayout() override;

    // The layout's state and procedures; what the program does there shows on the controls.
    LayoutModel& model() { return m_model; }
    const LayoutModel& model() const { return m_model; }

    // Replaces the receiver of errors of the user's own actions.
    void setHandlerErrorCallback(HandlerErrorCallback callback);

    // Commits the text box, if the control is one of the four, as leaving it would.
    void CommitText(const QWidget* control);

    // The sheet around the printable area, in paper millimetres: the borders the printer cannot
    // print on. The preview's paper (the printable area) then lies that far in on the shaded
    // sheet, at half size as everything else; all zero (the PDF printer), nothing changes.
    struct SheetBorders {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const SheetBorders&) const = default;
    };
    // Applied with the next paper the preview shows.
    void SetSheetBorders(const SheetBorders& borders) { m_borders = borders; }

  signals:
    // Emitted at the end of every run of UpdateLayout.
    void layoutUpdated(quorrel::Dimension dimension);
    // Emitted when the paper's caption has been shown anew (another printer or paper).
    void paperShown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using Field = LayoutModel::Field;
    using Switch = LayoutModel::Switch;

    // LayoutModel::View: each change of the model onto its control.
    void SliderChanged(Field field) override;
    void TextChanged(Field field) override;
    void ImageChanged() override;
    void SwitchChanged(Switch which) override;
    void EnabledChanged() override;
    void PaperChanged() override;
    void PaperCaptionChanged() override;
    void LayoutUpdated(Dimension dimension) override;

    void ConnectSwitch(Switch which);
    void ConnectSlider(Field field);
    void ConnectTextBox(Field field);

    // Runs one forwarded action. When the user's action started it, an error is passed to the
    // error callback; otherwise it propagates to the code that caused the event.
    void RunHandler(bool fromUser, const QString& handler, const std::function<void()>& body);
    // True when the model is not telling the controls a change right now: the event came
    // from outside, not from a control being set.
    bool atTopLevel() const { return m_depth == 0; }
    // A change notification that follows the user's action on that slider.
    bool takeUserChange(const QScrollBar* slider);
    void Commit(Field field, const QString& handler);

    QScrollBar* sliderOf(Field field) const;
    QLineEdit* textOf(Field field) const;
    SwitchCheckBox* boxOf(Switch which) const;
    // The text box among the four, or none.
    bool fieldOf(const QObject* text, Field& field) const;

    class Showing; // counts m_depth up while the model's change is shown

    LayoutControls m_c;
    SheetBorders m_borders;
    class SheetBackdrop* m_backdrop = nullptr;
    LayoutModel m_model;
    HandlerErrorCallback m_handlerError;
    int m_depth = 0;
    // The slider position that a user's action (arrow, track, key, wheel, thumb release) is
    // about to make the value; the change notification that follows comes from the user.
    const QScrollBar* m_userActionSlider = nullptr;
    int m_userActionPosition = 0;
    // A text box that got the focus by a mouse press: that press selects all instead of
    // placing the cursor.
    QLineEdit* m_selectOnPress = nullptr;
};

} // namespace quorrel
