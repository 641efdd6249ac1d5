#pragma once

#include "cli/print_options.h"

#include <QString>
#include <cstdint>

namespace quorrel::cli {

// The rectangle as the window's four text boxes hold it, in millimetres.
struct PrintRectangle {
    QString x, y, w, h;
};

// Lays the picture out as a user of the window would: the picture opened on the paper, then
// keep-ratio, fill and centre switched on as asked, then the margins and the size entered in
// their text boxes (with fill and no size, the size that spans the paper set to its largest
// value). A value the text box would refuse throws Error(InvalidArgument) naming the option
// and its allowed range.
PrintRectangle LayOut(const PrintOptions& options, std::int16_t paperWidthMm,
                      std::int16_t paperHeightMm, float naturalWidthMm, float naturalHeightMm);

} // namespace quorrel::cli
