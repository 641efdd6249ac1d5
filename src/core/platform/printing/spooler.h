#pragma once

#include "platform/printing/dev_names.h"
#include "platform/printing/page_turn.h"

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The print spooler as the program uses it: the installed printers, the system's default
// printer, opening a printer by name and asking its driver for settings records.
namespace quorrel {

// One printer as the spooler describes it.
struct QueueDescription {
    QString name;
    QString driverName;
    QString port;
    bool pdf = false;                 // the built-in PDF printer
    std::vector<QPageSize> pageSizes; // the sizes the queue offers, each with its own key
    int defaultPageSize = 0;          // index into pageSizes
    // Paper codes that the queue's driver defines for itself, by page-size key; they take the
    // place of the platform's code (or of the user-defined code) for those sizes.
    std::map<QString, std::int16_t> driverPaperCodes;
    // Page sizes (by key) as the driver gives them: the sheet in portrait to the hundredth of a
    // millimetre, where the page size itself may be a standard size nearby, and the printable
    // area's margins on it. A size without an entry is the page size itself, with the margins
    // that the printing system reports for it.
    struct DriverPaper {
        QSizeF sheetMm;
        QMarginsF marginsMm;
    };
    std::map<QString, DriverPaper> driverPapers;
    // Which way the driver turns a landscape page onto the sheet.
    PageTurn landscapeTurn = PageTurn::Plus90;
};

// The sheet of a page size on a queue in portrait, in millimetres: the driver's own size.
QSizeF SheetSizeMm(const QueueDescription& queue, const QPageSize& pageSize);

// DocumentProperties modes.
inline constexpr std::int32_t DM_OUT_BUFFER = 2;
inline constexpr std::int32_t DM_IN_BUFFER = 8;
inline constexpr std::int32_t IDOK = 1;

class Spooler {
  public:
    virtual ~Spooler() = default;

    // --- what the printing system offers (the seam tests replace) -------------------------
    virtual QStringList PrinterNames() const = 0;
    // The printer of that name; nothing when no printer has it.
    virtual std::optional<QueueDescription> Describe(const QString& name) const = 0;
    // The name of the system's default printer; empty when there is none.
    virtual QString DefaultPrinterName() const = 0;
    // False when the printing system did not answer at all (its scheduler is not running), so
    // that a printer missing from PrinterNames may only be out of sight for now.
    virtual bool SchedulerAnswers() const { return true; }
    // Whether the printer of that name is one of the program's own, which needs nothing of the
    // printing system (the built-in PDF printer).
    virtual bool IsOwnPrinter(const QString&) const { return false; }
    // The name a printer goes by now, for a name that earlier versions stored (a settings
    // file, a state file, a command line); every other name unchanged.
    virtual QString CurrentName(const QString& name) const { return name; }
    // The name earlier versions stored for the printer of that name; empty when it had none.
    virtual QString FormerName(const QString&) const { return {}; }

    // --- spooler operations -------------------------------------------------------------
    // A handle on the named printer, 0 when the name (empty included) names none.
    std::intptr_t OpenPrinter(const QString& name);
    void ClosePrinter(std::intptr_t printer);
    // Mode 0: the size of the printer's full settings record. Mode DM_IN_BUFFER +
    // DM_OUT_BUFFER: the printer's settings, with the fields that input's dmFields names
    // merged in, written to output (which must be at least the full size); returns IDOK.
    // A negative result is a failure (unknown handle, output too small).
    std::int32_t DocumentProperties(std::intptr_t printer, QByteArray* output,
                                    const QByteArray* input, std::int32_t mode);
    // Device, driver and port of the default printer; all empty when there is none.
    quorrel::PrinterNames DefaultPrinterNames() const;
    // The driver and port that go with a printer in the printer dialog's names block: the
    // default printer's, or for a printer of the program's own its own, so that nothing is asked
    // of the printing system for it.
    quorrel::PrinterNames NamesBlockFor(const QString& name) const;

  private:
    std::map<std::intptr_t, QueueDescription> m_open;
    std::intptr_t m_nextHandle = 1;
};

} // namespace quorrel
