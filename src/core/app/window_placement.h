#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

// Where the main window opens and how its parts follow its size, free of widgets. Positions
// and sizes are the window's outer ones (frame and caption included).
namespace quorrel {

// A window rectangle in twips.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The first start, before a settings file exists: the window goes to (100, 100) twips and
// keeps its size.
TwipsRect FirstStartPlacement(double widthTwips, double heightTwips);

// The saved placement. Only the top-left corner is tested against the screen: a coordinate
// below 0 or beyond the screen becomes 0. A size of 0 (none saved) becomes the design size,
// 10000 x 8800; a negative size throws Error(InvalidPropertyValue).
TwipsRect SavedPlacement(std::int32_t xpos, std::int32_t ypos, std::int32_t xsize,
                         std::int32_t ysize, double screenWidthTwips, double screenHeightTwips);

// The smallest outer size: the command column's width by the bottom strip.
inline constexpr int MinimumOuterWidthTwips = 4050;
inline constexpr int MinimumOuterHeightTwips = 420;
// The command column's left edge, measured from the window's outer right edge.
inline constexpr int CommandColumnFromRightTwips = 3945;

// The client size that brings a window below the minimum outer size up to it (a dimension
// already large enough keeps its size), or nothing when the window is large enough. The frame
// is the outer size less the client size.
std::optional<QSize> EnlargedClientSize(QSize outer, QSize client, QSize minimumOuter);

// The outer size that keeps a window whose top-left corner lies on a screen's available area
// within that area: a window that would reach past its right or bottom edge is made smaller to
// end there, never below the minimum outer size. A corner outside the area keeps the size.
QSize SizeKeptOnScreen(QPoint topLeft, QSize outer, QRect available, QSize minimumOuter);

// The parts of a window of at least the minimum outer size, in pixels: the paper preview's
// area (what the minimum leaves over) and the command column's left edge.
struct MainWindowParts {
    QRect previewArea;
    int commandColumnLeft = 0;
    friend bool operator==(const MainWindowParts&, const MainWindowParts&) = default;
};
MainWindowParts ArrangeMainWindow(QSize outer, QSize minimumOuter, int commandColumnFromRight);

} // namespace quorrel
