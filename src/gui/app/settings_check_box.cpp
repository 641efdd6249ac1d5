/*
 * Converts between the box's state and the stored number, rejecting a bad number before the state
 * changes.
 */
#include "app/settings_check_box.h"

#include "common/error_numbers.h"
#include "layout/switch_check_box.h"
#include "platform/system/error.h"

namespace quorrel {

SettingsCheckBox::SettingsCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

std::int16_t SettingsCheckBox::value() const {
    return SwitchValueOf(checkState());
}

void SettingsCheckBox::setValue(std::int16_t value) {
    if (value < 0 || value > 2)
        throw Error(ErrorNumber::InvalidPropertyValue);
    setCheckState(CheckStateOf(value));
}

// Setting the grayed state makes a QCheckBox tristate, and its default click handling would then
// cycle back to gray.
void SettingsCheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace quorrel
