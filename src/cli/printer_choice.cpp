/*
 * Turns the papers and printers of a spooler into names for the command line and finds a paper
 * again by such a name. PaperKeyword serves the lookup, the list of papers and the printer listing
 * alike, so the names shown are the ones FindPaper compares with.
 */
#include "cli/printer_choice.h"

#include <QStringList>

namespace quorrel::cli {

QString PaperKeyword(const QPageSize& size) {
    QString key = size.key();
    // Qt gives a size outside its standard list a key made from its measurements, beginning with
    // "Custom."; a name of nothing but the suffix falls back to that key.
    if (!key.startsWith(QStringLiteral("Custom.")))
        return key;
    QString name = size.name();
    if (name.endsWith(u'判'))
        name.chop(1);
    return name.isEmpty() ? key : name;
}

std::optional<QPageSize> FindPaper(const QueueDescription& queue, const QString& name) {
    const QString wanted = name.trimmed();
    // The first match in queue order wins.
    for (const QPageSize& size : queue.pageSizes)
        for (const QString& candidate : {PaperKeyword(size), size.key(), size.name()})
            if (candidate.compare(wanted, Qt::CaseInsensitive) == 0)
                return size;
    return std::nullopt;
}

QString PaperKeywords(const QueueDescription& queue) {
    QStringList keywords;
    for (const QPageSize& size : queue.pageSizes)
        keywords.append(PaperKeyword(size));
    return keywords.join(QStringLiteral(", "));
}

QString PrinterListing(const Spooler& spooler) {
    const QString defaultName = spooler.DefaultPrinterName();
    QStringList lines;
    for (const QString& name : spooler.PrinterNames()) {
        const std::optional<QueueDescription> queue = spooler.Describe(name);
        QString paper;
        // An index outside the list leaves the paper empty, and the line then ends in its tab.
        if (queue && queue->defaultPageSize >= 0 &&
            queue->defaultPageSize < static_cast<int>(queue->pageSizes.size()))
            paper = PaperKeyword(queue->pageSizes[static_cast<size_t>(queue->defaultPageSize)]);
        lines.append((name == defaultName ? QStringLiteral("* ") : QStringLiteral("  ")) + name +
                     u'\t' + paper);
    }
    return lines.join(u'\n');
}

} // namespace quorrel::cli
