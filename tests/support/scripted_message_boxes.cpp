/*
 * Keeps the boxes in call order and returns without waiting.
 */
#include "support/scripted_message_boxes.h"

namespace quorrel::test {

void ScriptedMessageBoxes::Show(const QString& text, const QString& caption, MessageIcon icon) {
    shown.push_back({text, caption, icon});
}

} // namespace quorrel::test
