/*
 * Confirms the dialog from the public choice member, which must therefore be set before PrintDlg
 * runs.
 */
#include "cli/command_line_dialogs.h"

namespace quorrel::cli {

bool CommandLineDialogs::PrintDlg(PrintDialogRecord& record) {
    return CompleteDialogRecord(m_spooler, choice, record);
}

} // namespace quorrel::cli
