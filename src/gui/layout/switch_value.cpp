/*
 * Reads and writes a check box's state as a number, with the same pairing both ways: 2 is set as
 * partially checked and partially checked reads as 2.
 */
#include "layout/switch_value.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"

#include <QCheckBox>

namespace quorrel {

std::int16_t SwitchValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void SetSwitchValue(QCheckBox* box, std::int16_t value) {
    switch (value) {
    case 0:
        box->setCheckState(Qt::Unchecked);
        break;
    case 1:
        box->setCheckState(Qt::Checked);
        break;
    case 2:
        box->setCheckState(Qt::PartiallyChecked);
        break;
    // Thrown before the box is touched, so a refused value leaves its state unchanged.
    default:
        throw Error(ErrorNumber::InvalidPropertyValue);
    }
}

} // namespace quorrel
