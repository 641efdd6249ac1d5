/*
 * Replaces the check box's own click cycling; the flag is raised first because stateChanged
 * handlers run inside setCheckState.
 */
#include "layout/layout_switch.h"

#include <QScopedValueRollback>

namespace quorrel {

LayoutSwitch::LayoutSwitch(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void LayoutSwitch::nextCheckState() {
    const QScopedValueRollback<bool> userClick(m_userClick, true);
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace quorrel
