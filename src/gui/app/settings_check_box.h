#pragma once

#include <QCheckBox>
#include <cstdint>

namespace quorrel {

// A check box whose value the settings file stores: 0 clear, 1 checked, 2 grayed. The program
// may give it the grayed state (a restored settings file does), but the user's clicks only
// ever toggle between clear and checked; a click on a grayed box checks it.
class SettingsCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit SettingsCheckBox(const QString& text, QWidget* parent = nullptr);

    std::int16_t value() const;
    // A value outside 0..2 throws Error(InvalidPropertyValue). Like a user's click, a real
    // change signals the new state (ConnectCheckState) before this returns.
    void setValue(std::int16_t value);

  protected:
    void nextCheckState() override;
};

} // namespace quorrel
