/*
 * Each conversion asks the primary screen for its DPI anew, so nothing is cached and results
 * follow a change of screen. Only the twips-to-pixels functions round to whole pixels.
 */
#include "platform/system/units.h"

#include "platform/system/numbers.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorrel {

double LogicalDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixelsX(double twips) {
    // At 96 DPI 15 twips make one pixel; 37.5 twips are 2.5 pixels, a tie that goes to the even 2.
    return static_cast<int>(RoundHalfEven(twips * LogicalDpiX() / TwipsPerInch));
}
int TwipsToPixelsY(double twips) {
    return static_cast<int>(RoundHalfEven(twips * LogicalDpiY() / TwipsPerInch));
}
double PixelsToTwipsX(double pixels) {
    return pixels * TwipsPerInch / LogicalDpiX();
}
double PixelsToTwipsY(double pixels) {
    return pixels * TwipsPerInch / LogicalDpiY();
}

QRect TwipsToPixels(int left, int top, int width, int height) {
    // Position and size are rounded separately: at 96 DPI left 7 and width 7 both give 0, though
    // 14 twips alone give 1.
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

double ScreenMmToPixelsX(double mm) {
    return mm * LogicalDpiX() / MmPerInch;
}
double ScreenMmToPixelsY(double mm) {
    return mm * LogicalDpiY() / MmPerInch;
}

} // namespace quorrel
