/*
 * Converts between check states and stored numbers, and turns the check box's own state cycling
 * into a signal.
 */
#include "layout/switch_check_box.h"

namespace quorrel {

std::int16_t SwitchValueOf(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

Qt::CheckState CheckStateOf(std::int16_t value) {
    switch (value) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

SwitchCheckBox::SwitchCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

// QCheckBox would advance the state here; as the base is not called, a click leaves it unchanged.
void SwitchCheckBox::nextCheckState() {
    emit clickedByUser();
}

} // namespace quorrel
