#pragma once

#include "platform/dialogs/folder_browser.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quorrel::test {

// Answers the folder browser from a script instead of showing it: each call takes the next
// answer (a path, or the empty text for a cancel); with no answers left the user cancels.
// Every call is recorded.
class ScriptedFolderBrowser : public FolderBrowser {
  public:
    struct Call {
        QWidget* owner;
        QString title;
    };
    QString BrowseForFolder(QWidget* owner, const QString& title) override;

    QStringList answers;
    std::vector<Call> calls;
};

} // namespace quorrel::test
