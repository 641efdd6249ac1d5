// The real message boxes on a real display: a window "Probe owner" at 100, 80 owns them; a
// dialog is opened and closed first, as the print dialog would be, then a message box with the
// caption "Lunavell" and the text given. Once the box is on the screen the probe prints
//   owner <x> <y> <width> <height>
//   box <x> <y> <width> <height> <1 if the box's parent is the owner>
// (client areas, in pixels) and closes the box; with a second argument "--hold" it leaves the
// box open, for its frame to be looked at, or a screenshot.
#include "platform/qt_message_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtWidgets/qtestsupport_widgets.h>

#include <cstdio>

namespace {

void Print(const char* name, const QRect& r, int extra = -1) {
    std::printf("%s %d %d %d %d", name, r.x(), r.y(), r.width(), r.height());
    if (extra >= 0)
        std::printf(" %d", extra);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("テスト");
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Probe owner"));
    owner.setGeometry(100, 80, 500, 400);
    owner.show();
    if (!QTest::qWaitForWindowExposed(&owner, 60000))
        return 2;

    QDialog dialog(&owner);
    dialog.setWindowTitle(QStringLiteral("Probe dialog"));
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (QTest::qWaitForWindowExposed(&dialog, 60000))
            dialog.accept();
        else
            dialog.reject();
    });
    if (dialog.exec() != QDialog::Accepted)
        return 3;

    quorrel::QtMessageBoxes boxes;
    boxes.setOwner(&owner);
    const bool hold = argc > 2 && QByteArray(argv[2]) == "--hold";
    QTimer::singleShot(0, &owner, [&owner, hold] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !QTest::qWaitForWindowExposed(box, 60000)) {
            std::printf("no box\n");
            QCoreApplication::exit(4);
            return;
        }
        Print("owner", owner.geometry());
        Print("box", box->geometry(), box->parentWidget() == &owner ? 1 : 0);
        if (!hold)
            box->close();
    });
    boxes.Show(text, QStringLiteral("Lunavell"), quorrel::MessageIcon::Critical);
    return 0;
}
