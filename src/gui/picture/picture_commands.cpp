#include "app/frm_main.h"

namespace quorrel {

// Picture loading arrives with its own work; until then a named picture is ignored.
void FrmMain::OpenFile(const QString&) {}

} // namespace quorrel
