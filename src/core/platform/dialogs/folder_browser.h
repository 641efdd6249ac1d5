#pragma once

#include <QString>

class QWidget;

// The platform's folder browser: the user picks one existing folder of the file system. The
// Qt implementation shows a real dialog; tests use a scripted one.
namespace quorrel {

class FolderBrowser {
  public:
    virtual ~FolderBrowser() = default;
    // Shows the browser modally over owner with the given title. Returns the chosen folder's
    // path, or the empty text when the user cancels.
    virtual QString BrowseForFolder(QWidget* owner, const QString& title) = 0;
};

} // namespace quorrel
