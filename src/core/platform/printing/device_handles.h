#pragma once

#include "platform/pictures/encoded_picture.h"
#include "platform/printing/drawing_calls.h"

#include <QImage>
#include <QPointF>
#include <map>
#include <memory>

class QPainter;

namespace quorrel {

// What a printer's device context draws on: one printer, its documents and their pages.
class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;

    // Applies a settings record (paper, orientation, copies...).
    virtual void Reset(const QByteArray& settings) = 0;
    // A device capability (HORZSIZE, VERTSIZE, BITSPIXEL, RASTERCAPS); 0 for other indexes.
    virtual std::int32_t Caps(std::int32_t index) const = 0;
    // Device pixels per millimetre, and the top-left corner of the printable area in device
    // pixels from the sheet's top-left corner.
    virtual double DotsPerMm() const = 0;
    virtual QPointF PrintableOrigin() const = 0;

    // Opens a document of that name with its first page; false when it cannot be opened.
    virtual bool BeginDocument(const QString& name) = 0;
    // Moves on to the document's next page.
    virtual bool NextPage() = 0;
    // Draws the source rectangle of a picture (its pixels) into the destination on the open
    // page: device pixels from the sheet's top-left corner, y downwards, a negative width or
    // height mirroring along that axis; smooth: scaled smoothly. original: when not nullptr,
    // the encoded form of exactly the whole picture, drawn unmirrored, for a device that can
    // carry it as it stands. False when nothing was drawn (outside a page, a failure).
    // The picture's pixels are asked of it only when they are drawn.
    virtual bool DrawPicture(QRectF destination, const Picture& picture, QRectF source, bool smooth,
                             const EncodedPicture* original) = 0;
    // Ends the document and hands it to the spooler; false when that fails.
    virtual bool FinishDocument() = 0;
    // Ends the document without handing anything to the spooler.
    virtual void AbandonDocument() = 0;
};

// Paints the source rectangle of a picture into the destination, as DrawPicture draws it (a
// negative destination extent mirrors); smooth: scaled smoothly.
void PaintPicture(QPainter& painter, QRectF destination, const QImage& picture, QRectF source,
                  bool smooth);

// What every device of this layer answers for a capability index: its size in whole
// millimetres (HORZSIZE, VERTSIZE), 24 bits a pixel, and every raster operation the layer
// draws with; 0 for other indexes.
std::int32_t DeviceCaps(std::int32_t index, std::int32_t widthMm, std::int32_t heightMm);

// The device contexts and bitmaps of the program, by handle: printers (made by
// MakePrinter) and memory devices on bitmaps held as QImages. Handles are never reused, so a
// new context or bitmap never looks like one it replaced.
class DeviceContextTable : public DeviceContexts {
  public:
    DeviceContextTable();
    ~DeviceContextTable() override;
    DeviceContextTable(const DeviceContextTable&) = delete;
    DeviceContextTable& operator=(const DeviceContextTable&) = delete;

    std::intptr_t CreateDC(const QString& deviceName, const QByteArray& settings) override;
    bool ResetDC(std::intptr_t dc, const QByteArray& settings) override;
    bool DeleteDC(std::intptr_t dc) override;
    std::int32_t GetDeviceCaps(std::intptr_t dc, std::int32_t index) const override;

    std::int32_t SetStretchBltMode(std::intptr_t dc, std::int32_t mode) override;
    std::int32_t GetStretchBltMode(std::intptr_t dc) const override;
    std::int32_t SetBrushOrgEx(std::intptr_t dc, std::int32_t x, std::int32_t y) override;
    std::int32_t SetMapMode(std::intptr_t dc, std::int32_t mode) override;

    std::int32_t StartDoc(std::intptr_t dc, const QString& docName) override;
    std::int32_t StartPage(std::intptr_t dc) override;
    std::int32_t EndPage(std::intptr_t dc) override;
    std::int32_t EndDoc(std::intptr_t dc) override;
    std::int32_t AbortDoc(std::intptr_t dc) override;

    std::intptr_t CreateCompatibleDC(std::intptr_t dc) override;
    std::intptr_t CreatePictureBitmap(std::shared_ptr<const Picture> picture) override;
    std::intptr_t CreateDIBSection(std::intptr_t dc, const BitmapInfoHeader& header,
                                   std::uint32_t usage, std::uint8_t** bits) override;
    std::intptr_t SelectObject(std::intptr_t dc, std::intptr_t object) override;
    bool DeleteObject(std::intptr_t object) override;

    std::int32_t BitBlt(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, std::intptr_t source, std::int32_t sx, std::int32_t sy,
                        std::uint32_t rop) override;
    std::int32_t StretchBlt(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, std::intptr_t source, std::int32_t sx, std::int32_t sy,
                            std::int32_t sw, std::int32_t sh, std::uint32_t rop) override;
    std::int32_t StretchDIBits(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                               std::int32_t sh, const void* bits, const BitmapInfoHeader& header,
                               std::uint32_t usage, std::uint32_t rop) override;

    // The printer behind a handle; nullptr for memory contexts and unknown handles.
    PrinterDevice* FindPrinter(std::intptr_t dc) const;
    // The bitmap selected into a memory context; a null image for anything else.
    QImage SelectedBitmap(std::intptr_t dc) const;
    std::size_t count() const { return m_contexts.size(); }
    // Bitmaps alive, the stock bitmap not counted.
    std::size_t bitmapCount() const { return m_bitmaps.size() - 1; }

  protected:
    // A printer device on the named printer; nullptr when there is no such printer.
    virtual std::unique_ptr<PrinterDevice> MakePrinter(const QString& deviceName,
                                                       const QByteArray& settings) = 0;

  private:
    struct Context;
    struct Bitmap;

    Context* FindContext(std::intptr_t dc) const;
    // A transfer of part of a picture onto a context: both rectangles in the logical units of
    // their contexts, a negative extent mirroring, as a device does.
    // original: the encoded form of the whole picture, or nullptr.
    std::int32_t Transfer(Context& target, QRectF destination, const Picture& picture,
                          QRectF sourcePixels, std::uint32_t rop, const EncodedPicture* original);
    QRectF ToDevice(const Context& context, double x, double y, double w, double h) const;

    std::map<std::intptr_t, std::unique_ptr<Context>> m_contexts;
    std::map<std::intptr_t, std::unique_ptr<Bitmap>> m_bitmaps;
    std::intptr_t m_stockBitmap = 0;
    std::intptr_t m_nextHandle = 0x1000;
    std::int32_t m_nextJob = 1;
};

} // namespace quorrel
