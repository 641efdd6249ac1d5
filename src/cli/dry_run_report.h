#pragma once

#include "platform/printing/dev_mode.h"
#include "print/calibration.h"
#include "print/printer_state.h"

#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>

namespace quorrel::cli {

// What --dry-run shows: the printer, the paper, the printable area on the sheet and the
// rectangle that would be printed, as the window's four text boxes hold it.
struct DryRunFacts {
    QString printer;
    QPageSize paper;
    QSizeF sheetMm; // the paper's sheet in portrait, as the driver gives it
    std::int16_t orientation = DMORIENT_PORTRAIT;
    QRectF printableAreaMm;          // on the sheet as it lies, from its top-left corner
    std::int16_t layoutWidthMm = 0;  // the paper of the layout: the printable area in whole
    std::int16_t layoutHeightMm = 0; // millimetres, as the device reports it
    QString x, y, w, h;              // millimetres from the printable area's top-left corner
    // The rectangle the printer is sent instead, where the printer has a calibration.
    std::optional<RectangleMm> calibrated;
};

QString DryRunReport(const DryRunFacts& facts);

} // namespace quorrel::cli
