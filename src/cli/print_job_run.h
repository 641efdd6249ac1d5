#pragma once

#include "cli/print_rectangle.h"
#include "print/calibration.h"

#include <QString>
#include <memory>

namespace quorrel {
class Picture;
}

namespace quorrel::cli {

class PrinterSession;

// Prints the picture at the rectangle the texts hold, through the window's print job: the
// picture at full resolution (with its encoded form, if any; its pixels decoded only when the
// printer reads them) in the holder for the print, the texts
// read as the print command reads them, one document of one page named after the caption and the
// copies. False when no transfer succeeded; errors (a text that is not a number, an overflow) pass
// through.
// The printer's calibration, if any, moves and scales the rectangle before it goes to the
// printer.
bool PrintAtRectangle(PrinterSession& session, std::shared_ptr<const Picture> picture,
                      const PrintRectangle& rect, const QString& caption,
                      const Calibration& calibration = {});

} // namespace quorrel::cli
