#pragma once

#include <QCheckBox>

namespace quorrel {

// A layout switch (chkCenter, chkKeepRatio, chkMaxPrint). The program may give it the grayed
// state (a restored settings file does), but the user's clicks only ever toggle between clear
// and checked; a click on a grayed box checks it. While a click changes the state,
// isUserClick() is true, so the click handling can tell the user's click from the program
// setting the value.
class LayoutSwitch : public QCheckBox {
    Q_OBJECT
  public:
    explicit LayoutSwitch(const QString& text, QWidget* parent = nullptr);

    bool isUserClick() const { return m_userClick; }

  protected:
    void nextCheckState() override;

  private:
    bool m_userClick = false;
};

} // namespace quorrel
