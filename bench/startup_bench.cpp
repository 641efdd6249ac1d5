// The window's start-up on a program folder of one's choice, with the real services, and no
// event loop: the settings file read, the printer chosen, the plug-ins listed. Nothing is
// written when the folder holds a settings file already (no first start, no shutdown).
//   startup_bench <program folder>
#include "app/frm_main.h"
#include "app/services.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_open_dialog.h"
#include "platform/qt_printer_dialogs.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench <program folder>\n");
        return 2;
    }
    quorrel::Services services;
    services.executablePath =
        QDir(QFile::decodeName(argv[1])).absoluteFilePath(QStringLiteral("Quorrel"));
    services.messageBoxes = std::make_unique<quorrel::QtMessageBoxes>();
    services.folderBrowser = std::make_unique<quorrel::QtFolderBrowser>();
    services.openDialogs = std::make_unique<quorrel::QtOpenDialogs>();
    services.endProgram = [] {};
    quorrel::UseRealPrinting(services);
    quorrel::FrmMain window(services);
    return window.Form_Load({}) ? 0 : 1;
}
