/*
 * Lists and describes the printers on offer: the queues Qt finds through CUPS and a built-in PDF
 * printer that needs no scheduler. Listing the names, describing a queue and finding the default
 * go through SchedulerAnswers first, so Qt's own printer calls are made after the scheduler has
 * answered a request with a time limit. A failure is kept in m_unreachableSince and m_problem, and
 * while the hold lasts further calls fall back at once instead of waiting again. Describe joins
 * three sources: Qt's printer info, the device URI from the scheduler and the queue's driver file.
 */
#include "printing/qt_spooler.h"

#include "app/program_names.h"

#include "cups_library.h"
#include "platform/printing/dev_mode.h"
#include "printing/driver_file.h"
#include "printing/scheduler_connection.h"

#include <QDeadlineTimer>
#include <QPrinterInfo>
#include <cups/cups.h>

namespace quorrel {
namespace {

// The port of a CUPS queue: its device URI, as the scheduler reports it.
QString DeviceUri(SchedulerConnection& scheduler, const QString& queue) {
    // Ask takes the request over, so just the answer is deleted here. A null answer passes
    // through: no attribute is found in it, ippDelete ignores it, and the port comes out empty.
    ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    AddPrinterUri(request, queue);
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        nullptr, "device-uri");
    ipp_t* answer = scheduler.Ask(request);
    const QString uri = IppText(answer, "device-uri");
    Cups().ippDelete(answer);
    return uri;
}

// The queue's paper as its driver file gives it, exactly, where Qt may have taken a standard
// size nearby, and the driver's printable area of each.
void ApplyDriverFile(QueueDescription& queue, const DriverFile& driver) {
    queue.landscapeTurn = driver.landscapeTurn;
    // Papers are matched by the key of the page size; a size the driver file does not have gets no
    // entry in driverPapers.
    for (const QPageSize& size : queue.pageSizes)
        if (const DriverPaper* paper = driver.Find(size.key()))
            queue.driverPapers[size.key()] = {paper->sizeMm, paper->marginsMm};
}

} // namespace

const QString& QtSpooler::PdfPrinterName() {
    static const QString name = BuiltInPrinterName();
    return name;
}

QueueDescription QtSpooler::PdfPrinter() {
    QueueDescription queue;
    queue.name = PdfPrinterName();
    queue.driverName = PdfPrinterName();
    queue.port = QStringLiteral("FILE:");
    queue.pdf = true;
    // The order matters: defaultPageSize below is an index into this list, and L must stay last
    // because its driver code is filed under the key of back().
    for (const QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::JisB4, QPageSize::JisB5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Postcard})
        queue.pageSizes.emplace_back(id);
    // The photo print size, which has no platform paper code of its own.
    queue.pageSizes.emplace_back(QSizeF(89, 127), QPageSize::Millimeter, QStringLiteral("L判"),
                                 QPageSize::ExactMatch);
    // Like the drivers of Japanese printers, this one gives postcards and L its own codes.
    queue.driverPaperCodes = {
        {QPageSize(QPageSize::Postcard).key(), DMPAPER_DRIVER_POSTCARD},
        {queue.pageSizes.back().key(), DMPAPER_DRIVER_L},
    };
    // Index 1 is A4, since A3 stands at 0.
    queue.defaultPageSize = 1;
    return queue;
}

QString QtSpooler::CurrentName(const QString& name) const {
    return name == FormerBuiltInPrinterName() ? PdfPrinterName() : name;
}

QString QtSpooler::FormerName(const QString& name) const {
    return name == PdfPrinterName() ? FormerBuiltInPrinterName() : QString();
}

QStringList QtSpooler::PrinterNames() const {
    // Qt is not asked when the scheduler is silent; the list then holds the PDF printer alone.
    QStringList names = SchedulerAnswers() ? QPrinterInfo::availablePrinterNames() : QStringList();
    names.append(PdfPrinterName());
    return names;
}

std::optional<QueueDescription> QtSpooler::Describe(const QString& name) const {
    // Comes before the scheduler check, so the built-in printer can be described without CUPS.
    if (IsOwnPrinter(name))
        return PdfPrinter();
    if (name.isEmpty() || !SchedulerAnswers())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    QueueDescription queue;
    queue.name = info.printerName();
    queue.driverName = info.makeAndModel();
    // One connection serves both the device URI and the driver file, so its unreachable flag
    // covers both.
    SchedulerConnection scheduler;
    queue.port = DeviceUri(scheduler, queue.name);
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const QString defaultKey = info.defaultPageSize().key();
    for (const QPageSize& size : sizes) {
        // The index is taken before the size is appended: a default that comes third gets 2. If no
        // size has the default's key, defaultPageSize keeps its initial value.
        if (size.key() == defaultKey)
            queue.defaultPageSize = static_cast<int>(queue.pageSizes.size());
        queue.pageSizes.push_back(size);
    }
    if (queue.pageSizes.empty())
        queue.pageSizes.emplace_back(QPageSize::A4);
    if (const std::optional<DriverFile> driver = FetchDriverFile(scheduler, queue.name))
        ApplyDriverFile(queue, *driver);
    // Checked after both requests: if the scheduler fell silent between them, the half-filled
    // description is dropped and the hold begins, as after a failed probe.
    if (scheduler.unreachable()) {
        m_unreachableSince = QDeadlineTimer::current().deadline();
        m_problem = scheduler.problem();
        return std::nullopt;
    }
    return queue;
}

bool QtSpooler::SchedulerAnswers() const {
    const qint64 now = QDeadlineTimer::current().deadline();
    // Minus one means no failure is on record. With a hold of 5000 ms, say, a failure at 10000
    // turns away a call at 14999 without connecting, and the call at 15000 tries again.
    if (m_unreachableSince >= 0 && now - m_unreachableSince < UnreachableHoldMs)
        return false;
    // Any answer at all, even "no default printer", is an answer.
    SchedulerConnection scheduler;
    ipp_t* answer = scheduler.Ask(Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    Cups().ippDelete(answer);
    // The hold counts from the start of the probe, because now was read before the request.
    m_unreachableSince = answer ? -1 : now;
    m_problem = answer ? QString() : scheduler.problem();
    return answer != nullptr;
}

QString QtSpooler::DefaultPrinterName() const {
    if (!SchedulerAnswers())
        return PdfPrinterName();
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

} // namespace quorrel
