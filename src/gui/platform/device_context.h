#pragma once

#include "platform/device_contexts.h"
#include "platform/printer_settings.h"
#include "platform/spooler.h"

#include <QMarginsF>
#include <QRectF>
#include <map>
#include <memory>

class QPrinter;

namespace quorrel {

// A device context on one printer: a QPrinter set up from a settings record, in full-page
// mode, with the printable area of the sheet as the queue reports it (the PDF printer: the
// whole sheet). Drawing goes through a QPainter on printer(); positions on the printable area
// are offset by printableAreaMm().topLeft().
class DeviceContext {
  public:
    DeviceContext(QueueDescription queue, const QByteArray& settings);
    ~DeviceContext();

    void Reset(const QByteArray& settings);

    QPrinter& printer() { return *m_printer; }
    const QueueDescription& queue() const { return m_queue; }
    const PageSettings& settings() const { return m_settings; }
    // The printable area in millimetres of the sheet as it lies (orientation applied), origin
    // at the sheet's top-left corner.
    QRectF printableAreaMm() const;
    std::int32_t Caps(std::int32_t index) const;

  private:
    QueueDescription m_queue;
    std::unique_ptr<QPrinter> m_printer;
    PageSettings m_settings;
    QMarginsF m_portraitMarginsMm;
};

// The device contexts of the program, by handle.
class PrinterDeviceContexts : public DeviceContexts {
  public:
    explicit PrinterDeviceContexts(Spooler& spooler) : m_spooler(spooler) {}
    ~PrinterDeviceContexts() override;

    std::intptr_t CreateDC(const QString& deviceName, const QByteArray& settings) override;
    bool ResetDC(std::intptr_t dc, const QByteArray& settings) override;
    bool DeleteDC(std::intptr_t dc) override;
    std::int32_t GetDeviceCaps(std::intptr_t dc, std::int32_t index) const override;
    DeviceContext* Find(std::intptr_t dc) override;

    std::size_t count() const { return m_contexts.size(); }

  private:
    Spooler& m_spooler;
    std::map<std::intptr_t, std::unique_ptr<DeviceContext>> m_contexts;
    // Handles are never reused, so a new context never looks like the one it replaced.
    std::intptr_t m_nextHandle = 0x1000;
};

} // namespace quorrel
