#include "platform/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace quorrel {

void QtMessageBoxes::Show(const QString& text, const QString& caption, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::Warning,
                    caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace quorrel
