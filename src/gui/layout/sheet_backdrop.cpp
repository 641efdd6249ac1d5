#include "layout/sheet_backdrop.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace quorrel {

SheetBackdrop::SheetBackdrop(QWidget* back, QObject* parent) : QObject(parent), m_back(back) {
    m_back->installEventFilter(this);
}

void SheetBackdrop::setSheet(const QRect& sheet) {
    if (sheet == m_sheet)
        return;
    m_sheet = sheet;
    m_back->update();
}

bool SheetBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_back && event->type() == QEvent::Paint && !m_sheet.isEmpty()) {
        // The box's own background is drawn first; the printable area (the preview's white
        // paper) covers the middle of the shaded sheet.
        QPainter painter(m_back);
        painter.fillRect(m_sheet, QColor(0xe4, 0xe4, 0xe4));
        painter.fillRect(m_sheet, QBrush(QColor(0xb8, 0xb8, 0xb8), Qt::BDiagPattern));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(m_sheet.adjusted(0, 0, -1, -1));
    }
    return false;
}

} // namespace quorrel
