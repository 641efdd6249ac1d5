#pragma once

#include "platform/printing/dev_mode.h"
#include "platform/printing/spooler.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <cstdint>

// Settings records of one queue: the queue's own defaults, merging fields into them, and
// reading back the page, orientation and copies that a record asks for.
namespace quorrel {

// 124 bytes of the public part plus the queue's driver part.
int SettingsRecordSize(const QueueDescription& queue);

// The paper code of a page size: the platform's code where there is one, otherwise 256
// (a user-defined size).
std::int16_t PaperCodeOf(const QPageSize& pageSize);
// The paper code of a page size on a queue: the driver's own code for it where the driver
// defines one, otherwise the platform's.
std::int16_t PaperCodeOf(const QueueDescription& queue, const QPageSize& pageSize);

// The queue's default settings: its default page size, portrait, one copy, scale 100.
QByteArray DefaultSettings(const QueueDescription& queue);

// The queue's default settings with the fields named in input's dmFields taken from input.
// The page size comes from input's driver part when that still names the page that input's
// paper code names, otherwise from the paper code, or from dmPaperWidth / dmPaperLength for a
// user-defined size.
QByteArray MergeSettings(const QueueDescription& queue, const QByteArray& input);

// What a record asks of the queue.
struct PageSettings {
    QPageSize pageSize;
    std::int16_t orientation = DMORIENT_PORTRAIT; // or DMORIENT_LANDSCAPE
    std::int16_t copies = 1;
    bool collate = false;
    QString outputFile;
};
PageSettings ReadPageSettings(const QueueDescription& queue, const QByteArray& record);

// Writes a page size (paper code, length and width in 0.1 mm, the driver part's key and size)
// into a record of the queue. A dimension beyond the 16-bit field leaves that field 0; the
// driver part keeps the exact size.
void SetPageSize(QByteArray& record, const QueueDescription& queue, const QPageSize& pageSize);
void SetOrientation(QByteArray& record, std::int16_t orientation);
void SetCopies(QByteArray& record, std::int16_t copies, bool collate);
void SetOutputFile(QByteArray& record, const QString& file);

// The page size of the queue that matches a page size chosen elsewhere: the queue's size with
// the same key, else the one with the same paper code, else the page size itself (a custom
// size).
QPageSize QueuePageSize(const QueueDescription& queue, const QPageSize& pageSize);

} // namespace quorrel
