#pragma once

#include "cli/command_line_dialogs.h"
#include "cli/print_options.h"
#include "cli/terminal_messages.h"
#include "platform/system/debug_log.h"
#include "print/printer_state.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"

#include <QRectF>

namespace quorrel {
class SettingsFile;
}

namespace quorrel::cli {

// The current printer of quorrel-print, made as the window makes it at start-up and set up
// as the command line asks, through the same printer state and printer dialog procedure.
class PrinterSession {
  public:
    // logFolder: where the debug log goes ("/"-terminated).
    explicit PrinterSession(const QString& logFolder);

    // Selects the printer: the one --printer names (--output alone: the built-in PDF
    // printer), otherwise the one the settings file names, else the system's default, else
    // the built-in PDF printer. Then applies paper, orientation, copies and output file.
    // Bad choices throw Error(InvalidArgument) naming the option; a printer that cannot be
    // set up throws another error.
    void SetUp(const PrintOptions& options, const SettingsFile& settings);

    PrinterState& printer() { return m_printer; }
    const PrinterRecord& record() const { return m_printer.MyPrinter; }
    DeviceContext* deviceContext() { return m_contexts.Find(m_printer.MyPrinter.hDC); }
    const QueueDescription& queue() const { return m_queue; }
    Spooler& spooler() { return m_spooler; }
    PrinterDeviceContexts& deviceContexts() { return m_contexts; }
    const DebugLog& debugLog() const { return m_debugLog; }

  private:
    QString PrinterName(const PrintOptions& options, const SettingsFile& settings);

    QtSpooler m_spooler;
    PrinterDeviceContexts m_contexts{m_spooler};
    CommandLineDialogs m_dialogs{m_spooler};
    TerminalMessages m_messages;
    DebugLog m_debugLog;
    PrinterState m_printer;
    QueueDescription m_queue;
};

} // namespace quorrel::cli
