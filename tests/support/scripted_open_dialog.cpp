/*
 * Records the request before choosing an answer; an empty but non-null text is returned as a name,
 * not a cancel.
 */
#include "support/scripted_open_dialog.h"

namespace quorrel::test {

std::optional<QString> ScriptedOpenDialogs::GetOpenFileName(const OpenFileRequest& request) {
    shown.push_back(request);
    if (answers.empty())
        return std::nullopt;
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

} // namespace quorrel::test
