#pragma once

#include "layout/layout_controls.h"

#include <QObject>
#include <cstdint>
#include <functional>

namespace quorrel {

class Error;

enum class Dimension { Width, Height };

// The layout state and procedures of the main window: PictureRatio, SkipSizeChange,
// UpdateSizeLimits, UpdateLayout and the click handlers of the three switches, plus the
// handlers of the sliders and text boxes. It connects itself to the controls it is given.
class PictureLayout : public QObject {
    Q_OBJECT
public:
    // switchError receives an error raised while a switch's click handling runs (nothing
    // above it would catch it); the window shows it as an error report.
    PictureLayout(const LayoutControls& controls, std::function<void(const Error&)> switchError,
                  QObject* parent = nullptr);

    float PictureRatio = 1.3333334f;
    std::int16_t SkipSizeChange = 0;

    void UpdateSizeLimits();
    void UpdateLayout(Dimension dimension);
    void chkCenter_Click();
    void chkKeepRatio_Click();
    void chkMaxPrint_Click();

    const LayoutControls& controls() const { return m_c; }

private:
    LayoutControls m_c;
    std::function<void(const Error&)> m_switchError;
};

} // namespace quorrel
