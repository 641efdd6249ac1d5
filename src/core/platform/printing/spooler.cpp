/*
 * Answers handle-based printer calls from queue descriptions. OpenPrinter stores the description
 * found for a name, DocumentProperties builds its records from that stored copy, and ClosePrinter
 * drops it, so a changed queue shows only after it is opened again. The names functions ask
 * Describe afresh instead and need no handle.
 */
#include "platform/printing/spooler.h"

#include "platform/printing/printer_settings.h"

namespace quorrel {

QSizeF SheetSizeMm(const QueueDescription& queue, const QPageSize& pageSize) {
    const auto own = queue.driverPapers.find(pageSize.key());
    return own != queue.driverPapers.end() ? own->second.sheetMm
                                           : pageSize.size(QPageSize::Millimeter);
}

std::intptr_t Spooler::OpenPrinter(const QString& name) {
    if (name.isEmpty())
        return 0;
    std::optional<QueueDescription> queue = Describe(name);
    if (!queue)
        return 0;
    // Handles count up from 1 and are not reused, so 0 stays free for failure and a closed handle
    // is refused.
    const std::intptr_t handle = m_nextHandle++;
    m_open.emplace(handle, std::move(*queue));
    return handle;
}

void Spooler::ClosePrinter(std::intptr_t printer) {
    m_open.erase(printer);
}

std::int32_t Spooler::DocumentProperties(std::intptr_t printer, QByteArray* output,
                                         const QByteArray* input, std::int32_t mode) {
    const auto it = m_open.find(printer);
    if (it == m_open.end())
        return -1;
    const QueueDescription& queue = it->second;
    if (mode == 0)
        return SettingsRecordSize(queue);
    // DM_IN_BUFFER alone (8 & 2 is 0) succeeds without touching output.
    if ((mode & DM_OUT_BUFFER) == 0)
        return IDOK;
    if (!output || output->size() < SettingsRecordSize(queue))
        return -1;
    // DM_IN_BUFFER with a null input falls back to the defaults.
    const QByteArray merged =
        (mode & DM_IN_BUFFER) && input ? MergeSettings(queue, *input) : DefaultSettings(queue);
    // Overwrites only the record's length; a larger buffer keeps its tail.
    output->replace(0, merged.size(), merged);
    return IDOK;
}

quorrel::PrinterNames Spooler::DefaultPrinterNames() const {
    const QString name = DefaultPrinterName();
    if (name.isEmpty())
        return {};
    const std::optional<QueueDescription> queue = Describe(name);
    if (!queue)
        return {name, {}, {}};
    return {queue->driverName, queue->name, queue->port};
}

quorrel::PrinterNames Spooler::NamesBlockFor(const QString& name) const {
    if (!IsOwnPrinter(name))
        return DefaultPrinterNames();
    const std::optional<QueueDescription> queue = Describe(name);
    return queue ? quorrel::PrinterNames{queue->driverName, queue->name, queue->port}
                 : quorrel::PrinterNames{};
}

} // namespace quorrel
