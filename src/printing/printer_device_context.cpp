#include "printing/printer_device_context.h"

#include "app/version.h"
#include "cups_library.h"
#include "platform/printing/dev_mode.h"
#include "platform/system/numbers.h"
#include "printing/scheduler_connection.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <cups/cups.h>

namespace quorrel {

namespace {

// The PDF printer's device pixels per inch: those of a QPrinter in high-resolution mode.
constexpr double PdfDotsPerInch = 1200;

} // namespace

DeviceContext::DeviceContext(QueueDescription queue, const QByteArray& settings)
    : m_queue(std::move(queue)) {
    // Making a QPrinter asks the printing system for its default printer, without a time
    // limit: the PDF printer makes one only when something asks for it.
    if (!m_queue.pdf)
        MakePrinter();
    Reset(settings);
}

DeviceContext::~DeviceContext() {
    AbandonDocument();
}

QPrinter& DeviceContext::printer() {
    if (!m_printer) {
        MakePrinter();
        ApplyToPrinter();
    }
    return *m_printer;
}

void DeviceContext::MakePrinter() {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_queue.pdf)
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    else
        m_printer->setPrinterName(m_queue.name);
}

void DeviceContext::Reset(const QByteArray& settings) {
    m_settings = ReadPageSettings(m_queue, settings);
    if (m_printer)
        ApplyToPrinter();
}

void DeviceContext::ApplyToPrinter() {
    QPrinter& p = *m_printer;
    if (m_queue.pdf)
        p.setOutputFileName(m_settings.outputFile);
    // The device's margins belong to the sheet in portrait; read them there.
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageSize(m_settings.pageSize);
    if (m_queue.pdf) {
        m_portraitMarginsMm = {};
    } else if (const auto own = m_queue.driverPapers.find(m_settings.pageSize.key());
               own != m_queue.driverPapers.end()) {
        // The driver's own printable area for this paper.
        m_portraitMarginsMm = own->second.marginsMm;
    } else {
        QPageLayout layout = p.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        m_portraitMarginsMm = layout.minimumMargins();
    }
    p.setPageOrientation(m_settings.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    p.setFullPage(true);
    p.setCopyCount(m_settings.copies);
    p.setCollateCopies(m_settings.collate);
}

double DeviceContext::DotsPerInch() const {
    return m_printer ? m_printer->resolution() : PdfDotsPerInch;
}

QSizeF DeviceContext::sheetMm() const {
    return SheetSizeMm(m_queue, m_settings.pageSize);
}

QRectF DeviceContext::printableAreaMm() const {
    const QSizeF sheet = sheetMm();
    const QMarginsF& m = m_portraitMarginsMm;
    const double width = sheet.width() - m.left() - m.right();
    const double height = sheet.height() - m.top() - m.bottom();
    switch (PageTurnOnSheet()) {
    case PageTurn::None:
        return QRectF(m.left(), m.top(), width, height);
    case PageTurn::Plus90:
        // The landscape page's top edge lies along the sheet's left edge, its left edge along
        // the sheet's bottom edge.
        return QRectF(m.bottom(), m.left(), height, width);
    case PageTurn::Minus90:
        // Its top edge along the sheet's right edge, its left edge along the sheet's top edge.
        return QRectF(m.top(), m.right(), height, width);
    }
    return {};
}

PageTurn DeviceContext::PageTurnOnSheet() const {
    if (m_settings.orientation != DMORIENT_LANDSCAPE)
        return PageTurn::None;
    // The PDF printer's page is the sheet as it lies; a queue's sheet goes into the printer in
    // portrait, and its driver turns a landscape page its own way.
    return m_queue.pdf ? PageTurn::Minus90 : m_queue.landscapeTurn;
}

std::int32_t DeviceContext::Caps(std::int32_t index) const {
    const QRectF area = printableAreaMm();
    return DeviceCaps(index, static_cast<std::int32_t>(RoundHalfEven(area.width())),
                      static_cast<std::int32_t>(RoundHalfEven(area.height())));
}

double DeviceContext::DotsPerMm() const {
    return DotsPerInch() / 25.4;
}

QPointF DeviceContext::PrintableOrigin() const {
    // Full-page mode: device pixels count from the sheet's corner; the printable area's offset
    // is added here rather than taken from the engine's own margin handling.
    return printableAreaMm().topLeft() * DotsPerMm();
}

bool DeviceContext::BeginDocument(const QString& name) {
    if (m_document)
        return false;
    m_documentName = name;
    m_documentFile = m_settings.outputFile;
    m_lastFailure.clear();
    if (!m_queue.pdf) {
        // A queue's document goes into a PDF file of its own, sent when it is finished.
        m_jobFolder = std::make_unique<QTemporaryDir>();
        if (!m_jobFolder->isValid()) {
            m_jobFolder.reset();
            return false;
        }
        m_documentFile = m_jobFolder->filePath(QStringLiteral("job.pdf"));
    }
    m_document = std::make_unique<PdfDocument>("Quorrel " QUORREL_VERSION);
    if (!m_document->Open(m_documentFile, name) || !BeginPage()) {
        m_lastFailure = m_document->failure();
        m_document.reset();
        m_jobFolder.reset();
        return false;
    }
    return true;
}

bool DeviceContext::BeginPage() {
    // The sheet in points from its exact size in millimetres: the layout's own sizes in points
    // are rounded to whole points (A4 would be 595 x 842 instead of 595.28 x 841.89), and the
    // printing system may take a driver's exact size for a standard one nearby.
    const QSizeF sheet = sheetMm();
    const double dpi = DotsPerInch();
    if (m_queue.pdf) {
        // The PDF printer's page is the sheet as it lies.
        const bool landscape = m_settings.orientation == DMORIENT_LANDSCAPE;
        return m_document->BeginPage((landscape ? sheet.transposed() : sheet) * (72.0 / 25.4), dpi);
    }
    // A queue gets the sheet in portrait with a landscape page already turned onto it the way
    // its driver turns one, so that it lands the same whatever a filter on the way would do.
    return m_document->BeginPage(sheet * (72.0 / 25.4), dpi, PageTurnOnSheet());
}

bool DeviceContext::NextPage() {
    return m_document && BeginPage();
}

bool DeviceContext::DrawPicture(QRectF destination, const Picture& picture, QRectF source,
                                bool smooth, const EncodedPicture* original) {
    if (!m_document)
        return false;
    if (original)
        return m_document->DrawJpeg(destination, *original, smooth);
    // The pixels in the picture's colour space.
    return m_document->DrawImage(destination, picture.Image(), source, smooth, picture.Profile());
}

bool DeviceContext::FinishDocument() {
    if (!m_document)
        return false;
    // The PDF printer makes the copies itself: a page for each, all sharing the one picture, so
    // that the file prints as many copies wherever it is printed. A queue's driver makes its own
    // from the job's copies.
    if (m_queue.pdf)
        m_document->SetCopies(m_settings.copies);
    const bool written = m_document->Finish();
    if (!written)
        m_lastFailure = m_document->failure();
    m_document.reset();
    m_lastJob = 0;
    if (m_queue.pdf)
        return written;

    const QByteArray file = QFile::encodeName(m_documentFile);
    bool sent = false;
    if (written) {
        const QByteArray queue = m_queue.name.toLocal8Bit();
        const QByteArray title = m_documentName.toUtf8();
        const QByteArray media = m_settings.pageSize.key().toUtf8();
        const QByteArray copies = QByteArray::number(std::max<int>(m_settings.copies, 1));
        int count = 0;
        cups_option_t* options = nullptr;
        count = Cups().cupsAddOption("media", media.constData(), count, &options);
        count = Cups().cupsAddOption("copies", copies.constData(), count, &options);
        count =
            Cups().cupsAddOption("Collate", m_settings.collate ? "True" : "False", count, &options);
        count = Cups().cupsAddOption("sides", "one-sided", count, &options);
        // The page goes as it lies on the sheet (a landscape page already turned).
        count = Cups().cupsAddOption("orientation-requested", "3", count, &options);
        SchedulerConnection scheduler;
        m_lastJob = scheduler.http()
                        ? Cups().cupsPrintFile2(scheduler.http(), queue.constData(),
                                                file.constData(), title.constData(), count, options)
                        : 0;
        Cups().cupsFreeOptions(count, options);
        sent = m_lastJob > 0;
        if (!sent)
            m_lastFailure = SubmissionFailure(scheduler);
    }
    m_jobFolder.reset();
    return sent;
}

QString DeviceContext::SubmissionFailure(const SchedulerConnection& scheduler) const {
    QString cause;
    if (scheduler.unreachable())
        cause = scheduler.problem();
    else if (Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        cause = QStringLiteral("プリンタがジョブを受け付けていません。");
    else if (Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        cause = QStringLiteral("プリンタが見つかりません。");
    else
        cause = QStringLiteral("印刷スケジューラが断りました（%1）。")
                    .arg(QString::fromUtf8(Cups().cupsLastErrorString()));
    return QStringLiteral("プリンタ「%1」に印刷ジョブを送れません：%2").arg(m_queue.name, cause);
}

void DeviceContext::AbandonDocument() {
    if (!m_document)
        return;
    // The PDF printer's file would look like a finished print, and a queue's goes unsent:
    // both are removed.
    m_document->Discard();
    m_document.reset();
    m_jobFolder.reset();
}

std::unique_ptr<PrinterDevice> PrinterDeviceContexts::MakePrinter(const QString& deviceName,
                                                                  const QByteArray& settings) {
    std::optional<QueueDescription> queue = m_spooler.Describe(deviceName);
    if (!queue)
        return nullptr;
    return std::make_unique<DeviceContext>(std::move(*queue), settings);
}

} // namespace quorrel
