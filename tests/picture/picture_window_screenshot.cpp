// The main window with a picture opened in one of the three ways a user has, for a screenshot:
//   picture_window_screenshot <command-line|dialog|drop> <picture> <window.png> [dialog.png]
// The program runs from a temporary folder of its own that uses the build's bundled plug-ins;
// it saves the window (and, for "dialog", the open dialog as it came up) and exits.
#include "app/frm_main.h"
#include "app/translation.h"
#include "layout/paper_view.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_open_dialog.h"
#include "platform/qt_printer_dialogs.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

using namespace quorrel;

// Sets up the program folder and settings, loads the window, queues the chosen way of opening, and
// saves the window from a timer. Returns 2 for too few arguments and 1 when the settings cannot be
// written or Form_Load refuses.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallJapaneseTranslation(app);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: " << args.value(0)
                            << " <command-line|dialog|drop> <picture> <window.png> [dialog.png]\n";
        return 2;
    }
    const QString& how = args[1];
    const QString& picture = args[2];
    const QString& shot = args[3];
    const QString dialogShot = args.value(4);
    const QString bin = QStringLiteral(QUORREL_BIN_DIR);

    QTemporaryDir program;
    // Copied beside the path given below as executablePath, so the program finds its parts in its
    // own folder.
    for (const QString& name :
         {QStringLiteral("Rendlet.so"), QStringLiteral("quorrel-plugin-host")})
        QFile::copy(bin + u'/' + name, program.filePath(name));
    QFile ini(program.filePath(QStringLiteral("Quorrel.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    // Has to be written before Form_Load, which works from these settings.
    ini.write("[Option]\r\nXpos=0\r\nYpos=0\r\nPluginPlace=1\r\nPluginPath=" +
              QFile::encodeName(bin + QStringLiteral("/plugins")) + "\r\n");
    ini.close();

    Services services;
    services.executablePath = program.filePath(QStringLiteral("Quorrel"));
    services.messageBoxes = std::make_unique<QtMessageBoxes>();
    services.folderBrowser = std::make_unique<QtFolderBrowser>();
    services.openDialogs = std::make_unique<QtOpenDialogs>();
    services.endProgram = [] { QCoreApplication::exit(0); };
    QtPrinterDialogs& printerDialogs = UseRealPrinting(services);
    FrmMain window(services);
    // The dialogs are created before the window that owns them, so the owner is set afterwards.
    printerDialogs.setOwner(&window);
    if (!window.Form_Load(how == u"command-line" ? QStringList{picture} : QStringList{}))
        return 1;
    window.show();

    if (how == u"dialog") {
        // Started before the click below, because the modal dialog keeps that call from returning;
        // the dialog's own event loop then fires this timer.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // fileNameEdit is the name field in Qt's own file dialog; a native dialog has no such
            // child.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(picture);
            if (!dialogShot.isEmpty())
                dialog->grab().save(dialogShot);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTimer::singleShot(0, &window, [&window] { window.cmdFileOpen_Click(); });
    } else if (how == u"drop") {
        QTimer::singleShot(0, &window, [&window, &picture] {
            // Can live on the stack, since sendEvent finishes with both events before the lambda
            // returns.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(picture)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(window.picPaper(), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.picPaper(), &drop);
        });
    }
    // One second leaves the 200 ms dialog step time to finish. The captured locals stay valid, as
    // main is still inside exec when this runs.
    QTimer::singleShot(1000, &window, [&] {
        window.grab().save(shot);
        app.quit();
    });
    return app.exec();
}
