/*
 * Lays out facts gathered elsewhere as lines of text, joined by newlines with none at the end. The
 * four rectangle texts go in untouched, and a calibrated rectangle adds one last line.
 */
#include "cli/dry_run_report.h"

#include "cli/printer_choice.h"
#include "layout/layout_text.h"
#include "platform/printing/dev_mode.h"

#include <QStringList>

namespace quorrel::cli {

QString DryRunReport(const DryRunFacts& f) {
    QSizeF sheet = f.sheetMm;
    // The sheet arrives in portrait, so landscape swaps its sides: 210 x 297 mm is shown as 297 x
    // 210. The printable area already refers to the sheet as it lies and must not be turned.
    if (f.orientation == DMORIENT_LANDSCAPE)
        sheet.transpose();
    const QRectF& area = f.printableAreaMm;
    QStringList lines = {
        QStringLiteral("プリンタ: %1").arg(f.printer),
        QStringLiteral("用紙: %1 %2 %3 x %4 mm")
            .arg(PaperKeyword(f.paper),
                 f.orientation == DMORIENT_LANDSCAPE ? QStringLiteral("横") : QStringLiteral("縦"),
                 FormatFixed(sheet.width()), FormatFixed(sheet.height())),
        QStringLiteral("印刷可能範囲: %1 x %2 mm（用紙の左上から 左 %3 mm、上 %4 mm）")
            .arg(FormatFixed(area.width()), FormatFixed(area.height()), FormatFixed(area.left()),
                 FormatFixed(area.top())),
        QStringLiteral("レイアウトの紙: %1 x %2 mm").arg(f.layoutWidthMm).arg(f.layoutHeightMm),
        QStringLiteral("X: %1").arg(f.x),
        QStringLiteral("Y: %1").arg(f.y),
        QStringLiteral("W: %1").arg(f.w),
        QStringLiteral("H: %1").arg(f.h),
    };
    if (f.calibrated) {
        const RectangleMm& c = *f.calibrated;
        auto mm = [](float value) { return QString::number(value, 'f', 2); };
        lines << QStringLiteral("較正後（プリンタに送る位置と大きさ）: X %1、Y %2、W %3、H %4")
                     .arg(mm(c.X), mm(c.Y), mm(c.W), mm(c.H));
    }
    return lines.join(u'\n');
}

} // namespace quorrel::cli
