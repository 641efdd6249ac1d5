/*
 * Records each call before answering, so a cancelled one is on record too.
 */
#include "support/scripted_folder_browser.h"

namespace quorrel::test {

QString ScriptedFolderBrowser::BrowseForFolder(QWidget* owner, const QString& title) {
    calls.push_back({owner, title});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

} // namespace quorrel::test
