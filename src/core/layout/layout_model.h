#pragma once

#include "layout/layout_math.h"
#include "layout/paper_caption.h"

#include <QString>
#include <cstdint>
#include <optional>

// The main window's layout state and the one place its rules and the order of its steps live:
// the four sliders (value, thumb position and maximum), the four texts, the preview image's
// rectangle, the three switches and what they enable, the paper and its caption,
// PictureRatio and SkipSizeChange. A slider behaves as a scroll bar does: a value is clamped
// to 0..maximum, a lowered maximum pulls the value down, and a real change runs that slider's
// change handling at once. The window shows these values through a View and forwards the
// user's actions to the methods below; quorrel-print runs the same methods without a view.
//
// Errors: the procedures have no error handler of their own; an error (a 16-bit overflow, a
// division by zero, a text that is no number) ends them at once and reaches the caller,
// leaving the state as far as it had come.
namespace quorrel {

class LayoutModel {
  public:
    enum class Field { X, Y, W, H };
    enum class Switch { Center, KeepRatio, MaxPrint };

    struct Slider {
        int value = 0;
        int maximum = 10000;
        // Where the thumb stands: the value, except while the user drags the thumb, when it
        // is the value being dragged to and the value proper changes on release.
        int position = 0;
    };
    struct Rectangle {
        float left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Rectangle&) const = default;
    };

    // What shows the model. Each change is told as it is made, in the order the layout makes
    // it, and before the layout goes on.
    class View {
      public:
        virtual ~View() = default;
        // A slider's value, position or maximum.
        virtual void SliderChanged(Field field) = 0;
        virtual void TextChanged(Field field) = 0;
        virtual void ImageChanged() = 0;
        virtual void SwitchChanged(Switch which) = 0;
        // The margin controls' or the fill switch's enabled state.
        virtual void EnabledChanged() = 0;
        // The paper's size in millimetres, and then its caption.
        virtual void PaperChanged() = 0;
        virtual void PaperCaptionChanged() = 0;
        // One run of UpdateLayout has ended.
        virtual void LayoutUpdated(Dimension dimension) = 0;
    };

    // Before any paper is shown, the paper is the preview's own size in screen millimetres.
    explicit LayoutModel(float paperWidth = 0, float paperHeight = 0);

    // The view told of every change from now on (none: nobody is told).
    void SetView(View* view) { m_view = view; }

    // --- what the program does ----------------------------------------------------------
    // The paper preview's part after a paper change: the paper, the margin maxima, the size
    // limits, the caption and the centre handler.
    void ShowPaper(const PaperFacts& paper);
    // What the picture loader does once a picture of that natural size (paper millimetres)
    // is in the image: the ratio, the image at its natural size, the limits, the two size
    // sliders, the centre handler.
    void PictureLoaded(float naturalWidth, float naturalHeight);
    // A load that failed: no picture to lay out or print.
    void PictureRemoved();
    // A switch set to a stored value (0 clear, 1 checked, 2 grayed), as the start-up restores
    // it; any other value throws Error(InvalidPropertyValue). A real change runs its click
    // handler.
    void SetSwitch(Switch which, std::int16_t value);

    // --- what the user does ---------------------------------------------------------------
    // A click on a switch: clear and grayed become checked, checked becomes clear.
    void Click(Switch which);
    // The slider set to a value (tenths), by an arrow, the track, a key or the program.
    void SetSlider(Field field, int value);
    // The thumb dragged to a position (tenths): the scroll handling.
    void Drag(Field field, int position);
    // The thumb released: the value becomes the position.
    void EndDrag(Field field);
    // The text box's text as the user has typed it, not yet committed.
    void Type(Field field, const QString& text);
    // The text box's commit (Enter or leaving the box) of its own text: false when it is
    // refused, and the text then returns to the slider's value.
    bool Commit(Field field);
    // The commit of a number already read, in millimetres.
    bool Commit(Field field, double millimetres);

    // --- the state --------------------------------------------------------------------------
    const Slider& slider(Field field) const;
    const QString& text(Field field) const;
    std::int16_t switchValue(Switch which) const;
    bool isChecked(Switch which) const { return switchValue(which) == 1; }
    // sclPicX, sclPicY, txtPicX and txtPicY: disabled while the picture is centred.
    bool marginsEnabled() const { return m_marginsEnabled; }
    // chkMaxPrint: enabled exactly while keep-ratio is checked.
    bool fillEnabled() const { return m_fillEnabled; }
    const Rectangle& image() const { return m_image; }
    bool hasPicture() const { return m_hasPicture; }
    float pictureRatio() const { return m_pictureRatio; }
    std::int16_t skipSizeChange() const { return m_skipSizeChange; }
    float paperWidth() const { return m_paperWidth; }
    float paperHeight() const { return m_paperHeight; }
    const QString& paperCaption() const { return m_paperCaption; }

    // --- the window's procedures --------------------------------------------------------------
    void UpdateSizeLimits();
    void UpdateLayout(Dimension dimension);
    void chkCenter_Click();
    void chkKeepRatio_Click();
    void chkMaxPrint_Click();

  private:
    Slider& sliderOf(Field field);
    QString& textOf(Field field);
    std::int16_t& switchOf(Switch which);
    void SetValue(Field field, int value);
    void SetMaximum(Field field, int maximum);
    void SetText(Field field, const QString& text);
    void SetImage(const Rectangle& image);
    void SetEnabled(bool margins, bool fill);
    bool Accept(Field field, const std::optional<std::int16_t>& value);
    void RunClickHandler(Switch which);
    // A slider's change notification.
    void Changed(Field field);
    // The margin sliders' scroll and change handling.
    void MarginUpdate(Field field);

    template <typename Call> void Tell(Call call) {
        if (m_view)
            call(*m_view);
    }

    View* m_view = nullptr;
    Slider m_x, m_y, m_w, m_h;
    QString m_textX = QStringLiteral("0"), m_textY = QStringLiteral("0"),
            m_textW = QStringLiteral("0"), m_textH = QStringLiteral("0");
    std::int16_t m_center = 0, m_keepRatio = 0, m_maxPrint = 0;
    bool m_marginsEnabled = true;
    bool m_fillEnabled = false;
    Rectangle m_image;
    bool m_hasPicture = false;
    float m_pictureRatio = 1.3333334f;
    std::int16_t m_skipSizeChange = 0;
    float m_paperWidth = 0, m_paperHeight = 0; // the paper's scale in millimetres
    QString m_paperCaption = QStringLiteral("用紙サイズ:");
};

} // namespace quorrel
