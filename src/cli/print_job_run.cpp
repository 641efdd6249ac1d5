/*
 * Turns the rectangle's texts into millimetres, applies the calibration and hands the result to
 * PrintPicture with the session's device contexts and record. The picture travels in a holder that
 * lives for this one call.
 */
#include "cli/print_job_run.h"

#include "cli/printer_session.h"
#include "layout/layout_text.h"
#include "platform/pictures/picture.h"
#include "print/print_job.h"

#include <utility>

namespace quorrel::cli {

bool PrintAtRectangle(PrinterSession& session, std::shared_ptr<const Picture> picture,
                      const PrintRectangle& rect, const QString& caption,
                      const Calibration& calibration) {
    const RectangleMm r =
        Calibrated(calibration, {ReadMillimetres(rect.x), ReadMillimetres(rect.y),
                                 ReadMillimetres(rect.w), ReadMillimetres(rect.h)});
    PictureHolder holder;
    holder.SetPicture(session.deviceContexts(), std::move(picture));
    const std::int32_t result =
        PrintPicture({session.deviceContexts(), session.record(), session.debugLog(), caption},
                     holder, r.X, r.Y, r.W, r.H);
    // Reached only when PrintPicture returns; a result of 0 is reported as false.
    holder.Clear();
    return result != 0;
}

} // namespace quorrel::cli
