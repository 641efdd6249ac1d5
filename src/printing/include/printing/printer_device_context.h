#pragma once

#include "platform/printing/device_handles.h"
#include "platform/printing/pdf_document.h"
#include "platform/printing/printer_settings.h"
#include "platform/printing/spooler.h"

#include <QMarginsF>
#include <QRectF>
#include <QTemporaryDir>
#include <memory>

class QPrinter;

namespace quorrel {
class SchedulerConnection;
}

namespace quorrel {

// A device context on one printer: a QPrinter set up from a settings record, in full-page
// mode, with the printable area of the sheet as the queue reports it (the PDF printer: the
// whole sheet). Positions on the printable area are offset by printableAreaMm().topLeft().
//
// The QPrinter gives the dialogs, the page layout, the margins, the resolution and the copies;
// a document is drawn as PDF by a writer of our own: the PDF printer's straight into its
// output file, a queue's into a file of its own that is handed to the queue as one job (named
// after the document, with the copies of the settings) when the document ends, and deleted
// unsent when it is abandoned. The pages are the sheet as it lies, in whole points, as the
// printer's page layout gives them.
//
// final: its constructor and destructor call its own Reset and AbandonDocument, which a class
// derived from it could not override for them.
class DeviceContext final : public PrinterDevice {
  public:
    DeviceContext(QueueDescription queue, const QByteArray& settings);
    ~DeviceContext() override;

    void Reset(const QByteArray& settings) override;
    std::int32_t Caps(std::int32_t index) const override;
    double DotsPerMm() const override;
    QPointF PrintableOrigin() const override;
    bool BeginDocument(const QString& name) override;
    bool NextPage() override;
    bool DrawPicture(QRectF destination, const Picture& picture, QRectF source, bool smooth,
                     const EncodedPicture* original) override;
    bool FinishDocument() override;
    void AbandonDocument() override;

    // The QPrinter of the queue (of the PDF printer: made when first asked for).
    QPrinter& printer();
    const QueueDescription& queue() const { return m_queue; }
    const PageSettings& settings() const { return m_settings; }
    // The sheet in portrait, in millimetres, as the driver gives it.
    QSizeF sheetMm() const;
    // The printable area in millimetres of the sheet as it lies (orientation applied), origin
    // at the sheet's top-left corner.
    QRectF printableAreaMm() const;
    // The number of the job that the last finished document became on its queue (0 for the
    // PDF printer, or when the queue refused it).
    int lastJob() const { return m_lastJob; }
    // Why the last document could not be begun, written or handed to its queue, naming the
    // file or the queue and the cause, in Japanese; empty when nothing failed.
    QString lastFailure() const { return m_lastFailure; }

  private:
    void MakePrinter();
    QString SubmissionFailure(const SchedulerConnection& scheduler) const;
    // Puts the settings into the QPrinter, and reads the queue's margins from it.
    void ApplyToPrinter();
    double DotsPerInch() const;
    bool BeginPage();
    // How the page lies on the sheet that goes into the printer.
    PageTurn PageTurnOnSheet() const;

    QueueDescription m_queue;
    std::unique_ptr<QPrinter> m_printer;
    PageSettings m_settings;
    QMarginsF m_portraitMarginsMm;
    // The document being drawn, and for a queue the folder of its file.
    std::unique_ptr<PdfDocument> m_document;
    std::unique_ptr<QTemporaryDir> m_jobFolder;
    QString m_documentFile;
    QString m_documentName;
    int m_lastJob = 0;
    QString m_lastFailure;
};

// The device contexts of the program, by handle: printers of the spooler and memory devices.
class PrinterDeviceContexts : public DeviceContextTable {
  public:
    explicit PrinterDeviceContexts(Spooler& spooler) : m_spooler(spooler) {}

    // The printer context behind a handle; nullptr for memory contexts and unknown handles.
    DeviceContext* Find(std::intptr_t dc) const {
        return static_cast<DeviceContext*>(FindPrinter(dc));
    }

  protected:
    std::unique_ptr<PrinterDevice> MakePrinter(const QString& deviceName,
                                               const QByteArray& settings) override;

  private:
    Spooler& m_spooler;
};

} // namespace quorrel
