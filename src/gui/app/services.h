#pragma once

#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_boxes.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/printer_dialogs.h"
#include "platform/printing/drawing_calls.h"
#include "platform/printing/spooler.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quorrel {

class QtPrinterDialogs;

// The platform services the main window talks to. main() fills every member with the real
// implementation; tests fill them with real or scripted ones as each test needs. The window
// takes none of them on its own: it refuses services with a member left empty.
struct Services {
    // How long and how much a plug-in host may take (tests shorten them).
    PluginHostLimits pluginHostLimits;
    // The running executable's full path: its folder holds the bridge library and the bundled
    // plug-ins, and, when writable, the settings file (named after it) and the debug log.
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
    // The file-open dialog of the open command.
    std::unique_ptr<OpenDialogs> openDialogs;
    // The file of the program's own state between starts (the printers' last chosen settings);
    // empty, nothing is kept. Optional: tests that do not look at it leave it empty, so that
    // one test's choices never reach the next.
    QString stateFile;

    // The name of the first member left empty, or nothing when every member is set.
    std::optional<QString> Missing() const;
};

// Throws std::invalid_argument naming the member that services lacks; returns services.
Services& RequireComplete(Services& services);

// Sets the printing members to the real ones: the CUPS queues with the PDF printer, device
// contexts on them, Qt's printer dialogs and the system beep. The dialogs are returned so
// that the window they open over can be given to them once it exists.
QtPrinterDialogs& UseRealPrinting(Services& services);

} // namespace quorrel
