#include "platform/qt_message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

namespace quorrel {
namespace {

// The width a window needs for the window manager to show the whole caption in its title bar:
// the caption in a bold face, and room for the window's icon and three title-bar buttons,
// each about as wide as the bar is high.
int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 5 * barHeight;
}

} // namespace

void QtMessageBoxes::Show(const QString& text, const QString& caption, MessageIcon icon) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal && modal->isVisible() ? modal : m_owner.data();
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::Warning,
                    caption, text, QMessageBox::Ok, owner);
    // The box sizes itself to its layout; a spacer across its last row sets the least width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(caption), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace quorrel
