#pragma once

#include "platform/dialogs/open_dialog.h"

#include <QString>

namespace quorrel {

// Qt's own file dialog (not the desktop's), so that it speaks Japanese with the program's
// translation and behaves the same everywhere. Given a state file, it remembers the folder of
// the file chosen last from one start to the next, as the desktop's own dialogs do: a request
// without a last file starts there.
class QtOpenDialogs : public OpenDialogs {
  public:
    explicit QtOpenDialogs(QString stateFile = {}) : m_stateFile(std::move(stateFile)) {}
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override;

  private:
    QString m_stateFile;
};

} // namespace quorrel
