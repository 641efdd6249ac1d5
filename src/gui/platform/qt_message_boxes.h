#pragma once

#include "platform/dialogs/message_boxes.h"

namespace quorrel {

// Real message boxes: QMessageBox with one OK button.
class QtMessageBoxes : public MessageBoxes {
  public:
    void Show(const QString& text, const QString& caption, MessageIcon icon) override;
};

} // namespace quorrel
