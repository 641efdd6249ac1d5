#pragma once

#include "platform/printing/spooler.h"

namespace quorrel {

// The printers of this machine: the CUPS queues as QtPrintSupport sees them (libcups honours
// CUPS_SERVER and cupsSetServer), with each queue's paper exactly as its driver file gives it,
// plus the built-in PDF printer, which is always there and is the default printer when CUPS
// names none or no CUPS server answers.
//
// QtPrintSupport waits for the scheduler without a limit, so the scheduler is first asked a
// question of our own with a time limit: one that does not answer in time counts as unreachable
// (only the PDF printer is there) and is not asked again for a while. Nothing is asked of the
// scheduler about the PDF printer.
class QtSpooler : public Spooler {
  public:
    static const QString& PdfPrinterName();
    static QueueDescription PdfPrinter();

    QStringList PrinterNames() const override;
    std::optional<QueueDescription> Describe(const QString& name) const override;
    QString DefaultPrinterName() const override;
    // Whether the CUPS scheduler that libcups is set to answers within the time limit.
    bool SchedulerAnswers() const override;
    bool IsOwnPrinter(const QString& name) const override {
        return CurrentName(name) == PdfPrinterName();
    }
    QString CurrentName(const QString& name) const override;
    QString FormerName(const QString& name) const override;
    // Why the scheduler counts as unreachable, for a message; empty while it answers.
    QString SchedulerProblem() const { return m_problem; }

  private:
    // An unreachable scheduler is not asked again within this time.
    static constexpr qint64 UnreachableHoldMs = 30000;
    mutable qint64 m_unreachableSince = -1; // steady clock milliseconds, -1: not unreachable
    mutable QString m_problem;
};

} // namespace quorrel
