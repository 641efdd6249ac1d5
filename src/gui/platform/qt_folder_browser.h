#pragma once

#include "platform/dialogs/folder_browser.h"

namespace quorrel {

// The folder browser on Qt: Qt's own file dialog (not the desktop's), so that it speaks the
// program's Japanese through Qt's translation and behaves the same on every desktop. It lists
// folders only and confirms only a folder that exists.
class QtFolderBrowser : public FolderBrowser {
  public:
    QString BrowseForFolder(QWidget* owner, const QString& title) override;
};

} // namespace quorrel
