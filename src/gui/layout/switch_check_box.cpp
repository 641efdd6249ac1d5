#include "layout/switch_check_box.h"

namespace quorrel {

SwitchCheckBox::SwitchCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void SwitchCheckBox::nextCheckState() {
    emit clickedByUser();
}

} // namespace quorrel
