/*
 * Draws the calibration page as an image of the printable area, at a fixed number of pixels per
 * millimetre. CalibrationSheet lays rulers along the top and left edges, puts a crosshair near
 * each corner, and fills the middle with instructions giving the distances the user should
 * measure. The helpers take millimetres and scale to pixels themselves. Drawing starts at the
 * printable area's corner, while the printed distances count from the paper's edge.
 */
#include "printing/calibration_sheet.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace quorrel {
namespace {

constexpr int Px = CalibrationSheetPixelsPerMm;

void Crosshair(QPainter& p, QPointF centreMm) {
    const QPointF c = centreMm * Px;
    p.drawLine(c - QPointF(8 * Px, 0), c + QPointF(8 * Px, 0));
    p.drawLine(c - QPointF(0, 8 * Px), c + QPointF(0, 8 * Px));
    p.drawEllipse(c, 3.0 * Px, 3.0 * Px);
}

// Ticks every millimetre along one edge, longer every 5 and 10 mm, numbered every 10 mm.
void Ruler(QPainter& p, double lengthMm, bool across) {
    for (int mm = 0; mm <= static_cast<int>(lengthMm); ++mm) {
        // Tens are tested first because they are multiples of 5 too: 20 gets 5 mm, 15 gets 3.5 mm,
        // 13 gets 2 mm.
        const double tick = (mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0) * Px;
        const double at = mm * Px;
        if (across)
            p.drawLine(QPointF(at, 0), QPointF(at, tick));
        else
            p.drawLine(QPointF(0, at), QPointF(tick, at));
        if (mm % 10 == 0 && mm > 0) {
            const QString label = QString::number(mm);
            if (across)
                p.drawText(QPointF(at + 0.5 * Px, 8.5 * Px), label);
            else
                p.drawText(QPointF(6 * Px, at + 1.2 * Px), label);
        }
    }
}

QString Mm(double value) {
    return QString::number(value, 'f', 1);
}

} // namespace

QImage CalibrationSheet(const CalibrationSheetFacts& f) {
    const QSize pixels(qRound(f.printableMm.width() * Px), qRound(f.printableMm.height() * Px));
    QImage sheet(pixels, QImage::Format_RGB32);
    // An empty printable area or a failed allocation gives a null image, which the caller must
    // check for.
    if (sheet.isNull())
        return sheet;
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 0.25 * Px));
    QFont font;
    font.setPixelSize(3 * Px);
    p.setFont(font);

    Ruler(p, f.printableMm.width(), true);
    Ruler(p, f.printableMm.height(), false);
    const double w = f.printableMm.width();
    const double h = f.printableMm.height();
    const double in = CalibrationMarkInsetMm;
    for (const QPointF centre :
         {QPointF(in, in), QPointF(w - in, in), QPointF(in, h - in), QPointF(w - in, h - in)})
        Crosshair(p, centre);

    // Where the crosshairs belong on the sheet, from its left and top edges.
    const double left = f.offsetMm.x() + in;
    const double top = f.offsetMm.y() + in;
    // With offset 4 and width 200, the marks belong at 4 + in and 204 - in, so they are 200 - 2 *
    // in apart, the span given as %6.
    const double right = f.offsetMm.x() + w - in;
    const double bottom = f.offsetMm.y() + h - in;
    // One arg call fills all seven places in a single pass, so a "%2" within the printer's name
    // stays as it is.
    const QString text =
        QStringLiteral("較正用紙 — %1\n\n"
                       "定規で用紙の端から十字の中心までを測ってください。\n"
                       "左上の十字: 左端から %2 mm、上端から %3 mm\n"
                       "右下の十字: 左端から %4 mm、上端から %5 mm\n\n"
                       "横と縦のずれ: （あるべき位置）−（測った位置）を mm で入力します\n"
                       "（十字が右や下にずれていればマイナスです）。\n"
                       "横と縦の倍率: 左右の十字の間は %6 mm、上下の十字の間は %7 mm のはずです。\n"
                       "（あるべき長さ ÷ 測った長さ − 1）× 100 を % で入力します。\n"
                       "入力は「プリンタの較正」で、このプリンタとこの用紙の印刷に使われます。")
            .arg(f.printer, Mm(left), Mm(top), Mm(right), Mm(bottom), Mm(w - 2 * in),
                 Mm(h - 2 * in));
    // Starting 10 mm right of and 12 mm below the mark's centre keeps the text clear of its 8 mm
    // arms.
    p.drawText(QRectF(in * Px + 10 * Px, in * Px + 12 * Px, (w - 2 * in - 20) * Px,
                      (h - 2 * in - 24) * Px),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return sheet;
}

} // namespace quorrel
