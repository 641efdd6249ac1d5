#include "app/frm_main.h"

namespace quorrel {

// Start-up: select the saved printer, create its device context, show its paper. The
// printing layer fills this in; without it no printer is selected.
void FrmMain::SelectSavedPrinter() {}

// Shutdown: release the printer's device context.
void FrmMain::ReleasePrinter() {}

void FrmMain::ConnectPrinterCommands() {}

bool FrmMain::PrinterProperty(std::int32_t) {
    return false;
}

void FrmMain::ShowPaper() {}

} // namespace quorrel
