#pragma once

#include "platform/dialogs/message_boxes.h"

#include <QPointer>

class QWidget;

namespace quorrel {

// Real message boxes: QMessageBox with one OK button, owned by the main window, or by the
// modal dialog open over it (the options dialog), so that the box opens over them; never by
// whichever window happens to be active, which right after a dialog has closed is none. A box
// is wide enough for the window manager to show its whole caption.
class QtMessageBoxes : public MessageBoxes {
  public:
    void Show(const QString& text, const QString& caption, MessageIcon icon) override;
    // The main window; until it is set, a box has no owner.
    void setOwner(QWidget* owner) { m_owner = owner; }

  private:
    QPointer<QWidget> m_owner;
};

} // namespace quorrel
