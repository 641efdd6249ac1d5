#include "platform/qt_open_dialog.h"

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
    if (!request.fileName.isEmpty()) {
        const QFileInfo last(request.fileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace quorrel
