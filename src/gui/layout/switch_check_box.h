#pragma once

#include <QCheckBox>
#include <cstdint>

namespace quorrel {

// A switch's stored value (0 clear, 1 checked, 2 grayed) and the check box state that shows it.
std::int16_t SwitchValueOf(Qt::CheckState state);
// Any value but 1 and 2 shows clear.
Qt::CheckState CheckStateOf(std::int16_t value);

// The check box of a layout switch (chkCenter, chkKeepRatio, chkMaxPrint). It shows the state
// it is given and never changes it on its own: the user's click only asks for a change, which
// the layout decides (clear and grayed become checked, checked becomes clear) and sets back.
class SwitchCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit SwitchCheckBox(const QString& text, QWidget* parent = nullptr);

  signals:
    // The user has clicked the box (or pressed Space on it).
    void clickedByUser();

  protected:
    void nextCheckState() override;
};

} // namespace quorrel
