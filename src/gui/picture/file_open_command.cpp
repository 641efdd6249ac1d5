/*
 * Runs the open dialog and hands the chosen file to OpenFile inside a single try block, so an
 * error from any step, cancelling included, ends in this click handler.
 */
#include "picture/file_open_command.h"

#include "app/error_report.h"
#include "common/error_numbers.h"
#include "picture/picture_filter.h"
#include "platform/system/error.h"

namespace quorrel {

FileOpenCommand::FileOpenCommand(const PictureWindow& window, OpenDialogs& dialogs)
    : m_window(window), m_dialogs(dialogs) {
    cmdDIALOG.DialogTitle = QStringLiteral("画像の選択");
}

void FileOpenCommand::cmdFileOpen_Click() {
    try {
        cmdDIALOG.Flags = OFN_EXPLORER | OFN_LONGNAMES;
        cmdDIALOG.Filter = PictureFilter(*m_window.catalogue);
        cmdDIALOG.ShowOpen(m_dialogs, m_window.window);
        OpenFile(m_window, cmdDIALOG.FileName);
    } catch (const Error& error) {
        // Cancelling arrives as an error before OpenFile is reached, so the current picture stays.
        if (error.number() != ErrorNumber::Cancelled)
            m_window.showErrorReport(error, LocationLine(QStringLiteral("cmdFileOpen_Click")));
    }
}

} // namespace quorrel
