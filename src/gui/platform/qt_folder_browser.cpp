#include "platform/qt_folder_browser.h"

#include "platform/file_dialog_columns.h"

#include <QDir>
#include <QFileDialog>

namespace quorrel {

QString QtFolderBrowser::BrowseForFolder(QWidget* owner, const QString& title) {
    // The browser starts in the user's home folder and can reach the whole file system.
    QFileDialog dialog(owner, title, QDir::homePath());
    dialog.setObjectName(QStringLiteral("folderBrowser"));
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    UseJapaneseColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace quorrel
