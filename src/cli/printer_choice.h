#pragma once

#include "platform/printing/spooler.h"

#include <QPageSize>
#include <QString>
#include <optional>

// Printers and papers as the command line names them.
namespace quorrel::cli {

// The name by which the command line gives a paper: the queue's own key ("A4", "Letter",
// "L"); a size without a key of its own goes by its name without the suffix "判" (size), so
// the built-in printer's "L判" is "L".
QString PaperKeyword(const QPageSize& size);

// The queue's paper of that name: its keyword, key or name, letter case ignored.
std::optional<QPageSize> FindPaper(const QueueDescription& queue, const QString& name);

// The keywords of the queue's papers, joined by ", ".
QString PaperKeywords(const QueueDescription& queue);

// One line per printer: "*" for the system's default printer (else a blank), the name, a
// tab and the default paper's keyword.
QString PrinterListing(const Spooler& spooler);

} // namespace quorrel::cli
