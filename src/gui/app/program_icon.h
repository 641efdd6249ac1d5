#pragma once

#include <QIcon>

namespace quorrel {

// The program's icon (a sheet of paper with a picture on it), in every rendered size: the
// same drawing as the icon installed for the desktop entry.
QIcon ProgramIcon();

} // namespace quorrel
