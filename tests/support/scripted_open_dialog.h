#pragma once

#include "platform/dialogs/open_dialog.h"

#include <deque>
#include <optional>
#include <vector>

namespace quorrel::test {

// Records every open dialog instead of showing it and answers from a list: a file name, or a
// null text for a cancel. With no answer left it cancels.
class ScriptedOpenDialogs : public OpenDialogs {
  public:
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override;

    std::deque<QString> answers;
    std::vector<OpenFileRequest> shown;
};

} // namespace quorrel::test
