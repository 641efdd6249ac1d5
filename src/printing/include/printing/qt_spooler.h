#pragma once

#include "platform/printing/spooler.h"

namespace quorrel {

// The printers of this machine: the CUPS queues as QtPrintSupport sees them (libcups honours
// CUPS_SERVER and cupsSetServer), plus the built-in PDF printer, which is always there and is
// the default printer when CUPS names none or no CUPS server answers.
class QtSpooler : public Spooler {
  public:
    static const QString& PdfPrinterName();
    static QueueDescription PdfPrinter();

    QStringList PrinterNames() const override;
    std::optional<QueueDescription> Describe(const QString& name) const override;
    QString DefaultPrinterName() const override;
    // Whether the CUPS scheduler that libcups is set to accepts a connection.
    bool SchedulerAnswers() const override;
};

} // namespace quorrel
