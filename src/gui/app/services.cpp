#include "app/services.h"

#include "platform/device_context.h"
#include "platform/qt_printer_dialogs.h"
#include "platform/qt_spooler.h"

#include <QApplication>
#include <stdexcept>

namespace quorrel {

std::optional<QString> Services::Missing() const {
    if (executablePath.isEmpty())
        return QStringLiteral("executablePath");
    if (!messageBoxes)
        return QStringLiteral("messageBoxes");
    if (!folderBrowser)
        return QStringLiteral("folderBrowser");
    if (!endProgram)
        return QStringLiteral("endProgram");
    if (!spooler)
        return QStringLiteral("spooler");
    if (!deviceContexts)
        return QStringLiteral("deviceContexts");
    if (!printerDialogs)
        return QStringLiteral("printerDialogs");
    if (!beep)
        return QStringLiteral("beep");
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
    QtPrinterDialogs& result = *dialogs;
    services.printerDialogs = std::move(dialogs);
    services.beep = [] { QApplication::beep(); };
    return result;
}

} // namespace quorrel
