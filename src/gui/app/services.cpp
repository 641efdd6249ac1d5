#include "app/services.h"

#include "platform/device_context.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_printer_dialogs.h"
#include "platform/qt_spooler.h"

#include <QApplication>
#include <QCoreApplication>

namespace quorrel {

Services Services::Real() {
    Services s;
    s.executablePath = QCoreApplication::applicationFilePath();
    s.messageBoxes = std::make_unique<QtMessageBoxes>();
    s.folderBrowser = std::make_unique<QtFolderBrowser>();
    s.endProgram = [] { QCoreApplication::exit(0); };
    s.UseRealPrintingWhereUnset();
    return s;
}

void Services::UseRealPrintingWhereUnset() {
    if (!spooler)
        spooler = std::make_unique<QtSpooler>();
    if (!deviceContexts)
        deviceContexts = std::make_unique<PrinterDeviceContexts>(*spooler);
    if (!printerDialogs)
        printerDialogs = std::make_unique<QtPrinterDialogs>(*spooler);
    if (!beep)
        beep = [] { QApplication::beep(); };
}

} // namespace quorrel
