#pragma once

#include "platform/device_contexts.h"
#include "platform/folder_browser.h"
#include "platform/message_boxes.h"
#include "platform/printer_dialogs.h"
#include "platform/spooler.h"

#include <QString>
#include <functional>
#include <memory>

namespace quorrel {

// The platform services the main window talks to. The program fills them with the real Qt
// implementations; tests replace single members with scripted ones.
struct Services {
    // The running executable's full path: the settings file and the debug log are addressed
    // from its folder and base name.
    QString executablePath;
    std::unique_ptr<MessageBoxes> messageBoxes;
    // The folder browser of the options dialog.
    std::unique_ptr<FolderBrowser> folderBrowser;
    // Ends the program at once (the event loop stops; no further handlers run).
    std::function<void()> endProgram;
    // Printing: the spooler, the device contexts on its printers, the printer dialogs and
    // the system beep. The device contexts and the dialogs work on the spooler above them.
    std::unique_ptr<Spooler> spooler;
    std::unique_ptr<DeviceContexts> deviceContexts;
    std::unique_ptr<PrinterDialogs> printerDialogs;
    std::function<void()> beep;

    // The services of the running program: real message boxes, the real executable path.
    static Services Real();
    // Fills the printing members that are not set with the real ones.
    void UseRealPrintingWhereUnset();
};

} // namespace quorrel
