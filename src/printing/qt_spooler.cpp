#include "printing/qt_spooler.h"

#include "platform/printing/dev_mode.h"

#include <QPrinterInfo>
#include <cups/cups.h>

namespace quorrel {
namespace {

// The port of a CUPS queue: its device URI, as the scheduler reports it.
QString DeviceUri(const QString& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    if (!dest)
        return {};
    const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    const QString port = uri ? QString::fromUtf8(uri) : QString();
    cupsFreeDests(1, dest);
    return port;
}

} // namespace

const QString& QtSpooler::PdfPrinterName() {
    static const QString name = QStringLiteral("Quorrel PDF");
    return name;
}

QueueDescription QtSpooler::PdfPrinter() {
    QueueDescription queue;
    queue.name = PdfPrinterName();
    queue.driverName = QStringLiteral("Quorrel PDF");
    queue.port = QStringLiteral("FILE:");
    queue.pdf = true;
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
    queue.defaultPageSize = 1;
    return queue;
}

QStringList QtSpooler::PrinterNames() const {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(PdfPrinterName());
    return names;
}

std::optional<QueueDescription> QtSpooler::Describe(const QString& name) const {
    if (name == PdfPrinterName())
        return PdfPrinter();
    if (name.isEmpty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    QueueDescription queue;
    queue.name = info.printerName();
    queue.driverName = info.makeAndModel();
    queue.port = DeviceUri(queue.name);
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const QString defaultKey = info.defaultPageSize().key();
    for (const QPageSize& size : sizes) {
        if (size.key() == defaultKey)
            queue.defaultPageSize = static_cast<int>(queue.pageSizes.size());
        queue.pageSizes.push_back(size);
    }
    if (queue.pageSizes.empty())
        queue.pageSizes.emplace_back(QPageSize::A4);
    return queue;
}

bool QtSpooler::SchedulerAnswers() const {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QString QtSpooler::DefaultPrinterName() const {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

} // namespace quorrel
