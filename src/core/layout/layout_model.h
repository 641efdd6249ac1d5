#pragma once

#include "layout/layout_math.h"

#include <QString>
#include <cstdint>
#include <optional>

// The main window's layout state without the window: the four sliders (value and maximum),
// the four texts, the preview image's rectangle, the three switches, PictureRatio and
// SkipSizeChange, run through the same procedures and rules as the window's controls. A
// slider behaves as the window's does: a value is clamped to 0..maximum, a lowered maximum
// pulls the value down, and a real change runs that slider's change handling at once.
namespace quorrel {

class LayoutModel {
  public:
    struct Slider {
        int value = 0;
        int maximum = 10000;
    };
    enum class Field { X, Y, W, H };

    Slider sclPicX, sclPicY, sclPicW, sclPicH;
    QString txtPicX = QStringLiteral("0"), txtPicY = QStringLiteral("0"),
            txtPicW = QStringLiteral("0"), txtPicH = QStringLiteral("0");
    float imageLeft = 0, imageTop = 0, imageWidth = 0, imageHeight = 0;
    bool hasPicture = false;
    bool chkCenter = false, chkKeepRatio = false, chkMaxPrint = false;
    float PictureRatio = 1.3333334f;
    std::int16_t SkipSizeChange = 0;
    float paperWidth = 0, paperHeight = 0; // the paper's scale in millimetres

    // The paper preview's part: the paper's scale, the margin maxima, the size limits and the
    // centre handler.
    void ShowPaper(std::int16_t widthMm, std::int16_t heightMm);
    // What the picture loader does once a picture of that natural size (paper millimetres)
    // is in the image: the ratio, the image at its natural size, the limits, the two size
    // sliders, the centre handler.
    void PictureLoaded(float naturalWidth, float naturalHeight);

    // A user's click on a switch: a real change runs its click handler.
    void SetCenter(bool checked);
    void SetKeepRatio(bool checked);
    void SetMaxPrint(bool checked);

    // A value entered in a text box and committed, in millimetres: false when the text box
    // refuses it (the text then returns to the slider's value).
    bool Commit(Field field, double millimetres);
    // The slider set to a value (tenths), as a drag of its thumb to there and back ends.
    void SetSlider(Field field, int value);

    Slider& slider(Field field);
    const QString& text(Field field) const;

    // The window's procedures.
    void UpdateSizeLimits();
    void UpdateLayout(Dimension dimension);
    void chkCenter_Click();
    void chkKeepRatio_Click();
    void chkMaxPrint_Click();

  private:
    void SetValue(Field field, int value);
    void SetMaximum(Field field, int maximum);
    void Changed(Field field);
    QString& textOf(Field field);
};

} // namespace quorrel
