/*
 * Checks a set of services for gaps and fills in its printing members. UseRealPrinting leaves the
 * message boxes, folder browser, open dialogs, executable path and endProgram to its caller, so
 * RequireComplete still throws after it while one of those is empty.
 */
#include "app/services.h"

#include "platform/qt_printer_dialogs.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"

#include <QApplication>
#include <stdexcept>
#include <utility>

namespace quorrel {

std::optional<QString> Services::Missing() const {
    // The row order decides which of several gaps is named; pluginHostLimits and stateFile have no
    // row, so they are never reported.
    const std::pair<const char*, bool> members[] = {
        {"executablePath", !executablePath.isEmpty()},
        {"messageBoxes", messageBoxes != nullptr},
        {"folderBrowser", folderBrowser != nullptr},
        {"openDialogs", openDialogs != nullptr},
        {"endProgram", static_cast<bool>(endProgram)},
        {"spooler", spooler != nullptr},
        {"deviceContexts", deviceContexts != nullptr},
        {"printerDialogs", printerDialogs != nullptr},
        {"beep", static_cast<bool>(beep)},
    };
    for (const auto& [name, set] : members)
        if (!set)
            return QString::fromLatin1(name);
    return std::nullopt;
}

Services& RequireComplete(Services& services) {
    if (const std::optional<QString> missing = services.Missing())
        throw std::invalid_argument("the main window's services lack " + missing->toStdString());
    return services;
}

QtPrinterDialogs& UseRealPrinting(Services& services) {
    // The members that work on the spooler go before it is replaced.
    services.printerDialogs.reset();
    services.deviceContexts.reset();
    services.spooler = std::make_unique<QtSpooler>();
    services.deviceContexts = std::make_unique<PrinterDeviceContexts>(*services.spooler);
    auto dialogs = std::make_unique<QtPrinterDialogs>(*services.spooler);
    // Taken before the move: services owns the object afterwards, so the reference lasts only
    // until printerDialogs is reset or replaced.
    QtPrinterDialogs& result = *dialogs;
    services.printerDialogs = std::move(dialogs);
    services.beep = [] { QApplication::beep(); };
    return result;
}

} // namespace quorrel
