#pragma once

#include <QCheckBox>

namespace quorrel {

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
