#pragma once

#include "platform/dialogs/open_dialog.h"

namespace quorrel {

// Qt's own file dialog (not the desktop's), so that it speaks Japanese with the program's
// translation and behaves the same everywhere.
class QtOpenDialogs : public OpenDialogs {
  public:
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override;
};

} // namespace quorrel
