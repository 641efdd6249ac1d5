/*
 * Writes a confirmed dialog choice back into the record as a fresh settings block and names block,
 * leaving the record untouched when the spooler no longer knows the printer.
 */
#include "platform/dialogs/printer_dialogs.h"

#include "platform/printing/dev_mode.h"
#include "platform/printing/dev_names.h"
#include "platform/printing/printer_settings.h"
#include "platform/printing/spooler.h"

namespace quorrel {

bool CompleteDialogRecord(Spooler& spooler, const DialogChoice& choice, PrintDialogRecord& record) {
    const std::optional<QueueDescription> queue = spooler.Describe(choice.device);
    if (!queue)
        return false;
    // Old settings are carried over when the name matches and the block has exactly the size this
    // queue's record needs; otherwise the queue's defaults are the base.
    const bool samePrinter = ReadDevNames(record.devNames).device == choice.device &&
                             record.devMode.size() == SettingsRecordSize(*queue);
    QByteArray settings =
        samePrinter ? MergeSettings(*queue, record.devMode) : DefaultSettings(*queue);
    SetPageSize(settings, *queue, QueuePageSize(*queue, choice.pageSize));
    SetOrientation(settings, choice.orientation);
    SetCopies(settings, choice.copies, choice.collate);
    if (queue->pdf)
        SetOutputFile(settings, choice.outputFile);
    record.devMode = settings;
    record.devNames = BuildDevNames({queue->driverName, queue->name, queue->port});
    return true;
}

} // namespace quorrel
