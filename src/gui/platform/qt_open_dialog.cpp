/*
 * Runs Qt's file dialog for one request and returns the chosen path, or nothing when the user
 * cancels. The request's last file decides the starting folder; only without one is the folder
 * kept in the state file used.
 */
#include "platform/qt_open_dialog.h"

#include "app/state_file.h"
#include "platform/file_dialog_columns.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quorrel {

std::optional<QString> QtOpenDialogs::GetOpenFileName(const OpenFileRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setObjectName(QStringLiteral("cmdDIALOG"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The name of a file that does not exist is accepted as typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(QtNameFilters(request.filter));
    UseJapaneseColumns(dialog);
    if (!request.fileName.isEmpty()) {
        const QFileInfo last(request.fileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    } else if (!m_stateFile.isEmpty()) {
        const QString folder = StateFile(m_stateFile).OpenFolder();
        // The remembered folder may have been removed since; the dialog then keeps its own
        // starting folder.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    // Only an accepted choice is remembered, as the folder alone: /data/scans/a.png stores
    // /data/scans.
    if (!m_stateFile.isEmpty())
        StateFile(m_stateFile).SetOpenFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace quorrel
