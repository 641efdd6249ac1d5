#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window placement is designed in twips (1/1440 inch) and the preview in millimetres of the
// screen; both become pixels through the screen's logical DPI, here and nowhere else.
namespace quorrel {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double MmPerInch = 25.4;

// The logical DPI of the primary screen (96 when there is no screen yet).
double LogicalDpiX();
double LogicalDpiY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);
QRect TwipsToPixels(int left, int top, int width, int height);

// Millimetres of the screen's logical scale (1 mm = 1440 / 25.4 twips) to pixels.
double ScreenMmToPixelsX(double mm);
double ScreenMmToPixelsY(double mm);

} // namespace quorrel
