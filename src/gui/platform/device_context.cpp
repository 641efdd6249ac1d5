/*
 * Keeps printer device contexts in a map under integer handles, each one wrapping a QPrinter set
 * up from a settings record. CreateDC gets the queue from the spooler and builds the context,
 * whose constructor ends in the same Reset that ResetDC runs later. Reset stores the margins in
 * portrait form; printableAreaMm turns them to the current orientation, and Caps derives the
 * reported sizes from that.
 */
#include "platform/device_context.h"

#include "platform/numbers.h"

#include <QPageLayout>
#include <QPrinter>

namespace quorrel {

DeviceContext::DeviceContext(QueueDescription queue, const QByteArray& settings)
    : m_queue(std::move(queue)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (m_queue.pdf)
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    else
        m_printer->setPrinterName(m_queue.name);
    Reset(settings);
}

DeviceContext::~DeviceContext() = default;

void DeviceContext::Reset(const QByteArray& settings) {
    m_settings = ReadPageSettings(m_queue, settings);
    QPrinter& p = *m_printer;
    if (m_queue.pdf)
        p.setOutputFileName(m_settings.outputFile);
    // The device's margins belong to the sheet in portrait; read them there.
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageSize(m_settings.pageSize);
    if (m_queue.pdf) {
        m_portraitMarginsMm = {};
    } else {
        QPageLayout layout = p.pageLayout();
        // minimumMargins answers in the layout's own units, so millimetres must be set before the
        // read.
        layout.setUnits(QPageLayout::Millimeter);
        m_portraitMarginsMm = layout.minimumMargins();
    }
    // Orientation 2 is landscape and any other value portrait, the same test as in
    // printableAreaMm.
    p.setPageOrientation(m_settings.orientation == 2 ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    p.setFullPage(true);
    p.setCopyCount(m_settings.copies);
    p.setCollateCopies(m_settings.collate);
}

// Example: a 210 x 297 sheet with portrait margins left 3, top 4, right 5, bottom 6 gives origin
// (3, 4) and size 202 x 287 in portrait, origin (4, 5) and size 287 x 202 in landscape.
QRectF DeviceContext::printableAreaMm() const {
    const QSizeF sheet = m_settings.pageSize.size(QPageSize::Millimeter);
    const QMarginsF& m = m_portraitMarginsMm;
    if (m_settings.orientation != 2)
        return QRectF(m.left(), m.top(), sheet.width() - m.left() - m.right(),
                      sheet.height() - m.top() - m.bottom());
    // Landscape turns the sheet a quarter counter-clockwise: the portrait top edge becomes
    // the left edge and the portrait right edge the top.
    return QRectF(m.top(), m.right(), sheet.height() - m.top() - m.bottom(),
                  sheet.width() - m.left() - m.right());
}

std::int32_t DeviceContext::Caps(std::int32_t index) const {
    switch (index) {
    case HORZSIZE:
        return static_cast<std::int32_t>(RoundHalfEven(printableAreaMm().width()));
    case VERTSIZE:
        return static_cast<std::int32_t>(RoundHalfEven(printableAreaMm().height()));
    case BITSPIXEL:
        return 24;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

PrinterDeviceContexts::~PrinterDeviceContexts() = default;

std::intptr_t PrinterDeviceContexts::CreateDC(const QString& deviceName,
                                              const QByteArray& settings) {
    std::optional<QueueDescription> queue = m_spooler.Describe(deviceName);
    // Zero means failure and cannot be a live handle, as numbering counts up from 0x1000.
    if (!queue)
        return 0;
    const std::intptr_t handle = m_nextHandle++;
    m_contexts.emplace(handle, std::make_unique<DeviceContext>(std::move(*queue), settings));
    return handle;
}

bool PrinterDeviceContexts::ResetDC(std::intptr_t dc, const QByteArray& settings) {
    DeviceContext* context = Find(dc);
    if (!context)
        return false;
    // The context object and its QPrinter stay in place, so the handle and pointers from Find
    // remain valid.
    context->Reset(settings);
    return true;
}

bool PrinterDeviceContexts::DeleteDC(std::intptr_t dc) {
    return m_contexts.erase(dc) > 0;
}

std::int32_t PrinterDeviceContexts::GetDeviceCaps(std::intptr_t dc, std::int32_t index) const {
    const auto it = m_contexts.find(dc);
    // An unknown handle gives 0, just as an unlisted index does in Caps.
    return it == m_contexts.end() ? 0 : it->second->Caps(index);
}

DeviceContext* PrinterDeviceContexts::Find(std::intptr_t dc) {
    const auto it = m_contexts.find(dc);
    return it == m_contexts.end() ? nullptr : it->second.get();
}

} // namespace quorrel
