#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace quorrel {

class DebugLog;
class DeviceContexts;
class MessageBoxes;
class PrinterDialogs;
class Spooler;

// MyPrinter: the record of the current printer.
struct PrinterRecord {
    QString DriverName;
    QString DeviceName;
    QString Port;
    std::int16_t PaperSize = 0;
    std::int16_t PaperHeight = 0;
    std::int16_t PaperWidth = 0;
    std::int16_t Copies = 0;
    std::int16_t Orientation = 0;
    std::intptr_t hDC = 0;
};

// The platform services the printer state works through. They outlive the state.
struct PrinterServices {
    Spooler* spooler = nullptr;
    DeviceContexts* deviceContexts = nullptr;
    PrinterDialogs* dialogs = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    const DebugLog* debugLog = nullptr;
    std::function<void()> beep;
};

// The current printer, its settings buffer and the procedures that select and switch it.
class PrinterState {
  public:
    PrinterRecord MyPrinter;
    // The current printer's full settings record, exactly as large as its driver says.
    QByteArray bytDevMode;
    // The public part of bytDevMode, copied whenever the buffer has been refilled.
    QByteArray vDevMode;
    // The PDF printer's output file that the dialogs propose.
    std::function<QString()> defaultOutputFile;
    // Where the window keeps each printer's last chosen settings between starts: the record
    // remembered for a printer (empty: none), and a choice confirmed in the printer dialog.
    // Unset, a selection takes the driver's defaults and a choice is kept for this run alone.
    std::function<QByteArray(const QString& printer)> rememberedSettings;
    std::function<void(const QString& printer, const QByteArray& record)> rememberSettings;

    void Attach(PrinterServices services) { m_services = std::move(services); }

    // Selects the named printer, or the default printer when the name opens none (the name
    // then becomes the default printer's), with the paper, orientation and copies last chosen
    // for it where they are remembered. False, with nothing changed, when neither opens.
    // A name that opens none because the scheduler did not answer is kept for
    // PrinterNameToSave.
    bool SelectPrinter(QString& name);
    // The printer the settings file names for the next start: the current printer, or the
    // saved one the start-up could not reach because the scheduler was not running (until the
    // user chooses a printer).
    QString PrinterNameToSave() const;
    // Creates the device context on DeviceName with bytDevMode into MyPrinter.hDC.
    void CreatePrinterDC();
    // PaperWidth and PaperHeight from the device context; overflow beyond 16 bits throws.
    void ReadPaperSize();
    // The printer dialog; returns when the choice is confirmed and applied. Every other
    // outcome throws the cancel error (after its message, if any); with no printer selected,
    // error 9.
    void ShowPrinter(std::int32_t flags);
    // Sizes bytDevMode (all zero) for the named printer; false when it cannot be opened.
    bool ResizeDevModeBuffer(const QString& name);
    // Releases the device context.
    void ReleasePrinter();

  private:
    void CopyPublicPart();
    [[noreturn]] void Cancel(const QString& message);

    PrinterServices m_services;
    QString m_unreachedName;
};

} // namespace quorrel
