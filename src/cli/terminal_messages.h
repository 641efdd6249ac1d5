#pragma once

#include "platform/dialogs/message_boxes.h"

#include <QStringList>

namespace quorrel::cli {

// Message boxes of a program without a window: each message is one line group on the
// standard error stream, prefixed with the program's name.
class TerminalMessages : public MessageBoxes {
  public:
    void Show(const QString& text, const QString& caption, MessageIcon icon) override;
};

// Writes a text and a line end to standard output or standard error, in the locale's
// encoding.
void WriteOut(const QString& text);
void WriteError(const QString& text);

} // namespace quorrel::cli
