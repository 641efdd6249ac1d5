#pragma once

#include "platform/dialogs/message_boxes.h"

#include <QString>
#include <vector>

namespace quorrel::test {

// Records every message box instead of showing it; each one counts as closed at once.
class ScriptedMessageBoxes : public MessageBoxes {
  public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    void Show(const QString& text, const QString& caption, MessageIcon icon) override;

    std::vector<Shown> shown;
};

} // namespace quorrel::test
