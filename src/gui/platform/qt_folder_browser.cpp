#include "platform/qt_folder_browser.h"

#include <QDir>
#include <QFileDialog>

namespace quorrel {

QString QtFolderBrowser::BrowseForFolder(QWidget* owner, const QString& title) {
    // The browser starts in the user's home folder and can reach the whole file system.
    return QFileDialog::getExistingDirectory(owner, title, QDir::homePath(),
                                             QFileDialog::ShowDirsOnly |
                                                 QFileDialog::DontUseNativeDialog);
}

} // namespace quorrel
