/*
 * Builds, merges and reads the DEVMODE record that holds a queue's print settings. The paper is
 * described twice in it: the public fields hold a code and tenths of a millimetre, the driver part
 * a page key and micrometres. SetPageSize writes both together, and ResolvePageSize decides which
 * one to believe when a record is read or merged. A public value counts only while its bit in
 * Fields is set, so the setters for paper, orientation and copies raise those bits along with the
 * values.
 */
#include "platform/printing/printer_settings.h"

#include "platform/printing/dev_mode.h"
#include "platform/system/numbers.h"

#include <QSizeF>
#include <limits>

namespace quorrel {
namespace {

constexpr std::uint32_t PaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
constexpr std::uint32_t DefaultFields =
    DM_ORIENTATION | PaperFields | DM_SCALE | DM_COPIES | DM_COLLATE;

// The result points into the queue's own list, so it must not outlive that list. An empty key
// matches nothing, which sends ResolvePageSize on to the driver part's measures.
const QPageSize* FindByKey(const QueueDescription& queue, const QByteArray& key) {
    if (key.isEmpty())
        return nullptr;
    for (const QPageSize& size : queue.pageSizes)
        if (size.key().toUtf8() == key)
            return &size;
    return nullptr;
}

// DMPAPER_USER is refused because PaperCodeOf gives it to every size without a code of its own: a
// search for it would return the first such size, whatever its measures. Where sizes share a code,
// the first listed wins.
const QPageSize* FindByCode(const QueueDescription& queue, std::int16_t code) {
    if (code <= 0 || code == DMPAPER_USER)
        return nullptr;
    for (const QPageSize& size : queue.pageSizes)
        if (PaperCodeOf(queue, size) == code)
            return &size;
    return nullptr;
}

QPageSize CustomSize(double widthMm, double heightMm) {
    // ExactMatch keeps Qt from applying its fuzzy tolerance, which could turn the measures into
    // those of a nearby standard size.
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageSize DefaultPageSize(const QueueDescription& queue) {
    // An index outside the list counts as no default: the first listed size stands in, or A4 when
    // the list is empty.
    if (queue.defaultPageSize >= 0 &&
        queue.defaultPageSize < static_cast<int>(queue.pageSizes.size()))
        return queue.pageSizes[static_cast<size_t>(queue.defaultPageSize)];
    return queue.pageSizes.empty() ? QPageSize(QPageSize::A4) : queue.pageSizes.front();
}

// A length in tenths of a millimetre for a 16-bit field; 0 when it does not fit.
std::int16_t Tenths(double mm) {
    const double tenths = RoundHalfEven(mm * 10.0);
    // The range is checked before the cast, since casting a double that does not fit is undefined.
    // 210 mm gives 2100; the limit is 32767, or 3276.7 mm. ResolvePageSize takes a 0 as a missing
    // dimension.
    return tenths >= 0 && tenths <= std::numeric_limits<std::int16_t>::max()
               ? static_cast<std::int16_t>(tenths)
               : 0;
}

std::int32_t Micrometres(double mm) {
    const double um = RoundHalfEven(mm * 1000.0);
    return um >= 0 && um <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(um)
                                                                     : 0;
}

QPageSize ResolvePageSize(const QueueDescription& queue, const QByteArray& record) {
    const std::uint32_t fields = DevModeUInt32(record, DevModeOffset::Fields);
    const std::int16_t code = DevModeInt16(record, DevModeOffset::PaperSize);
    const std::int16_t width = DevModeInt16(record, DevModeOffset::PaperWidth);
    const std::int16_t length = DevModeInt16(record, DevModeOffset::PaperLength);
    const bool hasDimensions =
        (fields & DM_PAPERWIDTH) && (fields & DM_PAPERLENGTH) && width > 0 && length > 0;
    if (fields & DM_PAPERSIZE) {
        // Our driver part is taken while it still describes the paper the public part names;
        // a record whose public fields were changed since follows those fields.
        if (const std::optional<DriverPart> part = ReadDriverPart(record)) {
            // A listed key whose code differs from the public one skips the driver part's measures
            // too. If the part holds A4 (code 9) and the public field now says Letter (code 1),
            // the search by code below decides, provided the queue gives these sizes no codes of
            // its own.
            if (const QPageSize* size = FindByKey(queue, part->pageKey)) {
                if (PaperCodeOf(queue, *size) == code)
                    return *size;
            } else if (part->pageWidthUm > 0 && part->pageHeightUm > 0) {
                // A size the queue does not list (a user-defined size, or a standard size
                // chosen for the PDF printer): the size the driver part holds.
                const QPageSize held =
                    CustomSize(part->pageWidthUm / 1000.0, part->pageHeightUm / 1000.0);
                if (code == DMPAPER_USER || PaperCodeOf(queue, held) == code)
                    return held;
            }
        }
        if (const QPageSize* size = FindByCode(queue, code))
            return *size;
        if (code == DMPAPER_USER && hasDimensions)
            return CustomSize(width / 10.0, length / 10.0);
    } else if (hasDimensions) {
        // Without DM_PAPERSIZE neither the code nor the driver part is consulted. The measures are
        // tenths of a millimetre: 2159 becomes 215.9 mm.
        return CustomSize(width / 10.0, length / 10.0);
    }
    return DefaultPageSize(queue);
}

} // namespace

int SettingsRecordSize(const QueueDescription& queue) {
    return DevModePublicSize + (queue.pdf ? DriverPartSizeWithOutputFile : DriverPartSize);
}

std::int16_t PaperCodeOf(const QPageSize& pageSize) {
    const int code = pageSize.windowsId();
    return code > 0 && code <= std::numeric_limits<std::int16_t>::max()
               ? static_cast<std::int16_t>(code)
               : DMPAPER_USER;
}

// A code the queue assigns to the size goes before the Windows one. Writing and comparing both go
// through here, so a code that SetPageSize stored is recognised when the record is read back.
std::int16_t PaperCodeOf(const QueueDescription& queue, const QPageSize& pageSize) {
    const auto own = queue.driverPaperCodes.find(pageSize.key());
    return own != queue.driverPaperCodes.end() ? own->second : PaperCodeOf(pageSize);
}

QByteArray DefaultSettings(const QueueDescription& queue) {
    QByteArray record = NewDevMode(queue.name, SettingsRecordSize(queue) - DevModePublicSize);
    SetDevModeUInt16(record, DevModeOffset::DriverVersion, 1);
    // Scale has no setter that raises its bit, so DM_SCALE comes from this line alone.
    SetDevModeUInt32(record, DevModeOffset::Fields, DefaultFields);
    SetDevModeInt16(record, DevModeOffset::Scale, 100);
    SetOrientation(record, DMORIENT_PORTRAIT);
    SetCopies(record, 1, false);
    SetPageSize(record, queue, DefaultPageSize(queue));
    return record;
}

// The result has the size and layout for this queue whatever the input's length; an input value
// that is unflagged or out of range leaves the default standing.
QByteArray MergeSettings(const QueueDescription& queue, const QByteArray& input) {
    QByteArray record = DefaultSettings(queue);
    if (input.size() < DevModePublicSize)
        return record;
    const std::uint32_t fields = DevModeUInt32(input, DevModeOffset::Fields);
    const std::int16_t orientation = DevModeInt16(input, DevModeOffset::Orientation);
    if ((fields & DM_ORIENTATION) &&
        (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE))
        SetOrientation(record, orientation);
    // Resolved from the input but written afresh, so the public fields and the driver part agree
    // in the result even where the input's did not.
    if (fields & PaperFields)
        SetPageSize(record, queue, ResolvePageSize(queue, input));
    const std::int16_t scale = DevModeInt16(input, DevModeOffset::Scale);
    if ((fields & DM_SCALE) && scale > 0)
        SetDevModeInt16(record, DevModeOffset::Scale, scale);
    const std::int16_t copies = DevModeInt16(input, DevModeOffset::Copies);
    if ((fields & DM_COPIES) && copies >= 1)
        SetDevModeInt16(record, DevModeOffset::Copies, copies);
    if (fields & DM_COLLATE)
        SetDevModeInt16(record, DevModeOffset::Collate,
                        DevModeInt16(input, DevModeOffset::Collate) == 1 ? 1 : 0);
    // Carried over separately, because SetPageSize keeps the output file of the record it writes
    // to, not that of the input.
    if (const std::optional<DriverPart> part = ReadDriverPart(input))
        if (!part->outputFile.isEmpty())
            SetOutputFile(record, part->outputFile);
    return record;
}

PageSettings ReadPageSettings(const QueueDescription& queue, const QByteArray& record) {
    const std::uint32_t fields = DevModeUInt32(record, DevModeOffset::Fields);
    PageSettings settings;
    settings.pageSize = ResolvePageSize(queue, record);
    if ((fields & DM_ORIENTATION) &&
        DevModeInt16(record, DevModeOffset::Orientation) == DMORIENT_LANDSCAPE)
        settings.orientation = DMORIENT_LANDSCAPE;
    const std::int16_t copies = DevModeInt16(record, DevModeOffset::Copies);
    if ((fields & DM_COPIES) && copies >= 1)
        settings.copies = copies;
    settings.collate = (fields & DM_COLLATE) && DevModeInt16(record, DevModeOffset::Collate) == 1;
    if (const std::optional<DriverPart> part = ReadDriverPart(record))
        settings.outputFile = part->outputFile;
    return settings;
}

void SetPageSize(QByteArray& record, const QueueDescription& queue, const QPageSize& pageSize) {
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    SetDevModeUInt32(record, DevModeOffset::Fields,
                     DevModeUInt32(record, DevModeOffset::Fields) | PaperFields);
    SetDevModeInt16(record, DevModeOffset::PaperSize, PaperCodeOf(queue, pageSize));
    SetDevModeInt16(record, DevModeOffset::PaperWidth, Tenths(mm.width()));
    SetDevModeInt16(record, DevModeOffset::PaperLength, Tenths(mm.height()));
    // The part is read, changed and written back so that its output file survives a change of
    // paper. Its micrometres keep what tenths lose: 100.04 mm is stored as 1000 tenths but as
    // 100040 micrometres.
    DriverPart part = ReadDriverPart(record).value_or(DriverPart{});
    part.pageKey = pageSize.key().toUtf8();
    part.pageWidthUm = Micrometres(mm.width());
    part.pageHeightUm = Micrometres(mm.height());
    WriteDriverPart(record, part);
}

// The paper's width and length are not swapped for landscape; the orientation field alone tells
// it.
void SetOrientation(QByteArray& record, std::int16_t orientation) {
    SetDevModeUInt32(record, DevModeOffset::Fields,
                     DevModeUInt32(record, DevModeOffset::Fields) | DM_ORIENTATION);
    SetDevModeInt16(record, DevModeOffset::Orientation, orientation);
}

void SetCopies(QByteArray& record, std::int16_t copies, bool collate) {
    SetDevModeUInt32(record, DevModeOffset::Fields,
                     DevModeUInt32(record, DevModeOffset::Fields) | DM_COPIES | DM_COLLATE);
    SetDevModeInt16(record, DevModeOffset::Copies, copies);
    SetDevModeInt16(record, DevModeOffset::Collate, collate ? 1 : 0);
}

void SetOutputFile(QByteArray& record, const QString& file) {
    DriverPart part = ReadDriverPart(record).value_or(DriverPart{});
    part.outputFile = file;
    WriteDriverPart(record, part);
}

// Gives the queue's own entry for a size, by key first, then by code, which finds the same paper
// listed under another key. A size that matches neither way comes back unchanged.
QPageSize QueuePageSize(const QueueDescription& queue, const QPageSize& pageSize) {
    if (const QPageSize* size = FindByKey(queue, pageSize.key().toUtf8()))
        return *size;
    if (const QPageSize* size = FindByCode(queue, PaperCodeOf(queue, pageSize)))
        return *size;
    return pageSize;
}

} // namespace quorrel
