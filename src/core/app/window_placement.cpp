/*
 * Works out the main window's placement and the sizes of its parts from its arguments alone,
 * keeping no state. Sizes passed together must share one unit.
 */
#include "app/window_placement.h"

#include "common/error_numbers.h"
#include "platform/system/error.h"

#include <algorithm>

namespace quorrel {

TwipsRect FirstStartPlacement(double widthTwips, double heightTwips) {
    return {100, 100, widthTwips, heightTwips};
}

TwipsRect SavedPlacement(std::int32_t xpos, std::int32_t ypos, std::int32_t xsize,
                         std::int32_t ysize, double screenWidthTwips, double screenHeightTwips) {
    if (xpos < 0 || xpos > screenWidthTwips)
        xpos = 0;
    if (ypos < 0 || ypos > screenHeightTwips)
        ypos = 0;
    if (xsize == 0)
        xsize = 10000;
    if (ysize == 0)
        ysize = 8800;
    // Tested after the zeros are replaced, so only a truly negative size throws.
    if (xsize < 0 || ysize < 0)
        throw Error(ErrorNumber::InvalidPropertyValue);
    return {static_cast<double>(xpos), static_cast<double>(ypos), static_cast<double>(xsize),
            static_cast<double>(ysize)};
}

std::optional<QSize> EnlargedClientSize(QSize outer, QSize client, QSize minimumOuter) {
    if (outer.width() >= minimumOuter.width() && outer.height() >= minimumOuter.height())
        return std::nullopt;
    // With outer 300x200, client 290x170 and minimum 320x100 the frame is 10x30 and the result
    // 310x170.
    const QSize frame = outer - client;
    return QSize(std::max(client.width(), minimumOuter.width() - frame.width()),
                 std::max(client.height(), minimumOuter.height() - frame.height()));
}

QSize SizeKeptOnScreen(QPoint topLeft, QSize outer, QRect available, QSize minimumOuter) {
    if (!available.contains(topLeft))
        return outer;
    // QRect::right() is left + width - 1, hence the + 1: an area 1920 wide from 0 leaves a corner
    // at 1800 room for 120.
    const int roomW = available.right() + 1 - topLeft.x();
    const int roomH = available.bottom() + 1 - topLeft.y();
    return QSize(std::max(std::min(outer.width(), roomW), minimumOuter.width()),
                 std::max(std::min(outer.height(), roomH), minimumOuter.height()));
}

MainWindowParts ArrangeMainWindow(QSize outer, QSize minimumOuter, int commandColumnFromRight) {
    // At exactly the minimum size the preview area is empty.
    return {QRect(QPoint(0, 0), outer - minimumOuter), outer.width() - commandColumnFromRight};
}

} // namespace quorrel
