/*
 * Carries out GDI-style device-context calls on Qt images and printer devices. Contexts and
 * bitmaps live in two maps whose handles come from one shared counter, and a memory context and
 * its bitmap refer to each other by handle, so selecting and deleting must update both sides.
 * StretchBlt and StretchDIBits turn logical rectangles into device pixels with ToDevice and pass
 * them to Transfer, which draws on the printer's open page or paints into the selected bitmap.
 * Printer contexts step through StartDoc, StartPage, EndPage and EndDoc, and calls out of that
 * order return 0.
 */
#include "platform/printing/device_handles.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace quorrel {
namespace {

// Memory devices are measured like the screen: 96 pixels to the inch.
constexpr double MemoryDotsPerMm = 96.0 / 25.4;

bool KnownStretchMode(std::int32_t mode) {
    return mode == BLACKONWHITE || mode == WHITEONBLACK || mode == COLORONCOLOR || mode == HALFTONE;
}

// Bytes in one row of a 24-bit bitmap: three a pixel, padded to a multiple of 4.
qsizetype RowBytes(std::int32_t width) {
    // A width of 5 takes 15 bytes, padded to 16; a width of 3 takes 9, padded to 12.
    return (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
}

// A header this layer can draw: 24-bit BI_RGB, one plane, no colour table, a width and a
// height whose pixel bytes fit a signed 32-bit size.
bool DrawableHeader(const BitmapInfoHeader& header) {
    // INT32_MIN is refused because its negation does not fit 32 bits, and callers negate the
    // height or take its absolute value.
    if (header.biSize < 40 || header.biPlanes != 1 || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biClrUsed != 0 || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN)
        return false;
    const qint64 rows = std::abs(static_cast<qint64>(header.biHeight));
    // The product is computed in 64 bits: 30000 by 30000 gives 90000 * 30000 = 2,700,000,000
    // bytes, above INT32_MAX, and is refused.
    return RowBytes(header.biWidth) * rows <= INT32_MAX;
}

// StartDoc moves None to Open, StartPage moves Open to InPage and EndPage moves back; EndDoc and
// AbortDoc return to None from either of the other two.
enum class Document { None, Open, InPage };

} // namespace

// Whether `printer` is set decides the kind of context for its whole life. A printer context keeps
// `bitmap` at 0, since SelectObject refuses it; a memory context holds the handle of a live bitmap
// at all times.
struct DeviceContextTable::Context {
    std::unique_ptr<PrinterDevice> printer; // nullptr for a memory context
    std::intptr_t bitmap = 0;               // memory: the selected bitmap
    std::int32_t stretchMode = BLACKONWHITE;
    std::int32_t mapMode = MM_TEXT;
    QPoint brushOrigin;
    Document document = Document::None;
    // Counted per document; StartPage uses it to tell the first page, which BeginDocument has
    // already opened, from later ones.
    int pagesStarted = 0;
};

// The pixels have one source at a time: `picture` while it is set, otherwise `image`. Pixels()
// switches from the first to the second and there is no way back.
struct DeviceContextTable::Bitmap {
    // A picture's bitmap reads its pixels from the picture when they are first needed; every
    // other bitmap (and a picture's, once painted into) holds them in `image`.
    std::shared_ptr<const Picture> picture;
    QImage image;
    EncodedPicture original;        // the picture's encoded form, until something is drawn into it
    std::intptr_t selectedInto = 0; // the memory context holding it (never for the stock one)

    QSize size() const { return picture ? picture->PixelSize() : image.size(); }
    // The pixels, to be painted into: the picture's, decoded when need be.
    QImage& Pixels() {
        // The QImage shares its data with the picture until it is painted into; Qt then detaches
        // it, so the shared const picture keeps its own pixels.
        if (picture) {
            image = picture->Image();
            picture.reset();
        }
        return image;
    }
    // The bitmap as a picture to draw from.
    std::shared_ptr<const Picture> Source() const {
        // Reading leaves `picture` in place, so a bitmap that is only drawn from never takes over
        // the pixels.
        return picture ? picture : std::make_shared<const Picture>(image);
    }
};

// The 1 by 1 white stock bitmap gives each memory context something to hold when no other bitmap
// is selected. It takes the first handle, 0x1000, and DeleteObject refuses it, so lookups of a
// memory context's bitmap can rely on it.
DeviceContextTable::DeviceContextTable() {
    auto stock = std::make_unique<Bitmap>();
    stock->image = QImage(1, 1, QImage::Format_RGB32);
    stock->image.fill(Qt::white);
    m_stockBitmap = m_nextHandle++;
    m_bitmaps.emplace(m_stockBitmap, std::move(stock));
}

// Documents still open are abandoned rather than finished, so destroying the table does not send
// half-made jobs to the spooler.
DeviceContextTable::~DeviceContextTable() {
    for (auto& [handle, context] : m_contexts)
        if (context->printer && context->document != Document::None)
            context->printer->AbandonDocument();
}

// Handle 0 finds nothing because numbering starts at 0x1000; DeleteObject relies on this for
// bitmaps that are not selected anywhere.
DeviceContextTable::Context* DeviceContextTable::FindContext(std::intptr_t dc) const {
    const auto it = m_contexts.find(dc);
    return it == m_contexts.end() ? nullptr : it->second.get();
}

PrinterDevice* DeviceContextTable::FindPrinter(std::intptr_t dc) const {
    const Context* context = FindContext(dc);
    return context ? context->printer.get() : nullptr;
}

// Although const, this may switch the bitmap from its picture to its own image through Pixels().
// The encoded original is kept, as nothing is drawn.
QImage DeviceContextTable::SelectedBitmap(std::intptr_t dc) const {
    const Context* context = FindContext(dc);
    if (!context || context->printer)
        return {};
    return m_bitmaps.at(context->bitmap)->Pixels();
}

std::int32_t DeviceCaps(std::int32_t index, std::int32_t widthMm, std::int32_t heightMm) {
    switch (index) {
    case HORZSIZE:
        return widthMm;
    case VERTSIZE:
        return heightMm;
    case BITSPIXEL:
        return 24;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

// --- printers ---------------------------------------------------------------------------------

std::intptr_t DeviceContextTable::CreateDC(const QString& deviceName, const QByteArray& settings) {
    std::unique_ptr<PrinterDevice> printer = MakePrinter(deviceName, settings);
    // A missing printer uses up no handle.
    if (!printer)
        return 0;
    auto context = std::make_unique<Context>();
    context->printer = std::move(printer);
    const std::intptr_t handle = m_nextHandle++;
    m_contexts.emplace(handle, std::move(context));
    return handle;
}

// Settings can change only between documents; with one open the call fails and the printer is left
// as it was.
bool DeviceContextTable::ResetDC(std::intptr_t dc, const QByteArray& settings) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document != Document::None)
        return false;
    context->printer->Reset(settings);
    return true;
}

// Deleting a context drops an unfinished document but keeps the selected bitmap alive; that one
// needs its own DeleteObject.
bool DeviceContextTable::DeleteDC(std::intptr_t dc) {
    Context* context = FindContext(dc);
    if (!context)
        return false;
    if (context->printer && context->document != Document::None)
        context->printer->AbandonDocument();
    // Without this the bitmap would stay tied to a handle that never comes back, and SelectObject
    // would refuse it to every other context. The test for 0 skips printer contexts, whose lookup
    // would throw.
    if (context->bitmap != 0 && context->bitmap != m_stockBitmap)
        m_bitmaps.at(context->bitmap)->selectedInto = 0;
    m_contexts.erase(dc);
    return true;
}

std::int32_t DeviceContextTable::GetDeviceCaps(std::intptr_t dc, std::int32_t index) const {
    const Context* context = FindContext(dc);
    if (!context)
        return 0;
    if (context->printer)
        return context->printer->Caps(index);
    // A memory device is as large as its selected bitmap: 96 pixels are 25.4 mm and report as 25,
    // while the stock bitmap's single pixel rounds to 0.
    const QSize size = m_bitmaps.at(context->bitmap)->size();
    return DeviceCaps(index, static_cast<std::int32_t>(std::lround(size.width() / MemoryDotsPerMm)),
                      static_cast<std::int32_t>(std::lround(size.height() / MemoryDotsPerMm)));
}

// --- state ------------------------------------------------------------------------------------

std::int32_t DeviceContextTable::SetStretchBltMode(std::intptr_t dc, std::int32_t mode) {
    // Returns the mode that was set before, with 0 meaning failure. Of the four accepted modes
    // only HALFTONE changes the drawing, by making Transfer scale smoothly.
    Context* context = FindContext(dc);
    if (!context || !KnownStretchMode(mode))
        return 0;
    return std::exchange(context->stretchMode, mode);
}

std::int32_t DeviceContextTable::GetStretchBltMode(std::intptr_t dc) const {
    const Context* context = FindContext(dc);
    return context ? context->stretchMode : 0;
}

std::int32_t DeviceContextTable::SetBrushOrgEx(std::intptr_t dc, std::int32_t x, std::int32_t y) {
    Context* context = FindContext(dc);
    if (!context)
        return 0;
    context->brushOrigin = QPoint(x, y);
    return 1;
}

// Only the two modes ToDevice can convert are accepted; any other leaves the current one in force.
std::int32_t DeviceContextTable::SetMapMode(std::intptr_t dc, std::int32_t mode) {
    Context* context = FindContext(dc);
    if (!context || (mode != MM_TEXT && mode != MM_HIMETRIC))
        return 0;
    return std::exchange(context->mapMode, mode);
}

// --- documents --------------------------------------------------------------------------------

std::int32_t DeviceContextTable::StartDoc(std::intptr_t dc, const QString& docName) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document != Document::None)
        return 0;
    // The state changes only once the device has opened the document, so after a failure StartDoc
    // can be tried again.
    if (!context->printer->BeginDocument(docName))
        return 0;
    context->document = Document::Open;
    context->pagesStarted = 0;
    // Job numbers start at 1 and run across all contexts, which keeps them apart from the failure
    // value 0.
    return m_nextJob++;
}

std::int32_t DeviceContextTable::StartPage(std::intptr_t dc) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document != Document::Open)
        return 0;
    // The document opens on its first page; every further page is a new one.
    if (context->pagesStarted > 0 && !context->printer->NextPage())
        return 0;
    // Reached only when the page exists; if NextPage fails, the count and the Open state stay as
    // they were.
    ++context->pagesStarted;
    context->document = Document::InPage;
    return 1;
}

// The device is not told that the page ended. It moves on only at the next StartPage, so the last
// page is not followed by an empty one.
std::int32_t DeviceContextTable::EndPage(std::intptr_t dc) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document != Document::InPage)
        return 0;
    context->document = Document::Open;
    return 1;
}

std::int32_t DeviceContextTable::EndDoc(std::intptr_t dc) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document == Document::None)
        return 0;
    // Cleared before the device finishes, so a failed FinishDocument still ends the document here:
    // a new StartDoc is possible and DeleteDC will not abandon it a second time.
    context->document = Document::None;
    return context->printer->FinishDocument() ? 1 : 0;
}

std::int32_t DeviceContextTable::AbortDoc(std::intptr_t dc) {
    Context* context = FindContext(dc);
    if (!context || !context->printer || context->document == Document::None)
        return 0;
    context->document = Document::None;
    context->printer->AbandonDocument();
    return 1;
}

// --- memory devices and bitmaps ---------------------------------------------------------------

std::intptr_t DeviceContextTable::CreateCompatibleDC(std::intptr_t dc) {
    // The given context only has to exist, or be 0; no size, mode or mapping is taken from it.
    if (dc != 0 && !FindContext(dc))
        return 0;
    auto context = std::make_unique<Context>();
    context->bitmap = m_stockBitmap;
    const std::intptr_t handle = m_nextHandle++;
    m_contexts.emplace(handle, std::move(context));
    return handle;
}

std::intptr_t DeviceContextTable::CreatePictureBitmap(std::shared_ptr<const Picture> picture) {
    if (!picture || picture->PixelSize().isEmpty())
        return 0;
    auto bitmap = std::make_unique<Bitmap>();
    // Must come before the move on the next step, which leaves `picture` null.
    bitmap->original = picture->EncodedOriginal();
    bitmap->picture = std::move(picture);
    const std::intptr_t handle = m_nextHandle++;
    m_bitmaps.emplace(handle, std::move(bitmap));
    return handle;
}

std::intptr_t DeviceContextTable::CreateDIBSection(std::intptr_t dc, const BitmapInfoHeader& header,
                                                   std::uint32_t usage, std::uint8_t** bits) {
    // Cleared first, so each failing return below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    // Only top-down sections are made, those with a negative height: the rows of a QImage run
    // downwards, and the caller writes to them directly.
    if ((dc != 0 && !FindContext(dc)) || usage != DIB_RGB_COLORS || !DrawableHeader(header) ||
        header.biHeight > 0)
        return 0;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = QImage(header.biWidth, -header.biHeight, QImage::Format_BGR888);
    // The caller computes row positions from the header, so Qt's row length has to match it
    // exactly.
    if (bitmap->image.isNull() || bitmap->image.bytesPerLine() != RowBytes(header.biWidth))
        return 0;
    bitmap->image.fill(0);
    // The caller keeps this pointer and draws through it, so the image's buffer must stay where it
    // is until the bitmap is deleted. Anything that shares the image while it is painted into
    // would make Qt move it to a new buffer.
    if (bits)
        *bits = bitmap->image.bits();
    const std::intptr_t handle = m_nextHandle++;
    m_bitmaps.emplace(handle, std::move(bitmap));
    return handle;
}

// Returns the handle selected before, which the caller can select again to restore it. The stock
// bitmap may lie in many contexts at once, so its `selectedInto` is never set.
std::intptr_t DeviceContextTable::SelectObject(std::intptr_t dc, std::intptr_t object) {
    Context* context = FindContext(dc);
    const auto it = m_bitmaps.find(object);
    if (!context || context->printer || it == m_bitmaps.end())
        return 0;
    Bitmap& bitmap = *it->second;
    if (object != m_stockBitmap && bitmap.selectedInto != 0 && bitmap.selectedInto != dc)
        return 0; // a bitmap lies in one memory context at a time
    const std::intptr_t previous = context->bitmap;
    // Releasing the old bitmap comes before claiming the new one: when the same bitmap is selected
    // again, the reverse order would leave it marked as free while still in use.
    if (previous != m_stockBitmap)
        m_bitmaps.at(previous)->selectedInto = 0;
    context->bitmap = object;
    if (object != m_stockBitmap)
        bitmap.selectedInto = dc;
    return previous;
}

bool DeviceContextTable::DeleteObject(std::intptr_t object) {
    const auto it = m_bitmaps.find(object);
    if (it == m_bitmaps.end() || object == m_stockBitmap)
        return false;
    // A bitmap may be deleted while selected; its context falls back to the stock bitmap, since a
    // handle missing from the map would make later lookups throw.
    if (Context* holder = FindContext(it->second->selectedInto))
        holder->bitmap = m_stockBitmap;
    m_bitmaps.erase(it);
    return true;
}

// --- transfers --------------------------------------------------------------------------------

QRectF DeviceContextTable::ToDevice(const Context& context, double x, double y, double w,
                                    double h) const {
    double scale = 1.0;
    QPointF origin;
    // Logical coordinates on a printer start at the printable corner, while DrawPicture counts
    // from the sheet's corner, so the offset is added here.
    if (context.printer)
        origin = context.printer->PrintableOrigin();
    if (context.mapMode == MM_HIMETRIC) {
        // A unit is 0.01 mm, hence the division by 100. On a memory device 2540 units are 25.4 mm,
        // or 96 pixels, and y = -2540 lies 96 pixels below the origin. A positive height comes out
        // negative, which Transfer weighs against the sign of the other rectangle.
        scale = (context.printer ? context.printer->DotsPerMm() : MemoryDotsPerMm) / 100.0;
        // y grows upwards from the origin.
        return QRectF(origin.x() + x * scale, origin.y() - y * scale, w * scale, -h * scale);
    }
    return QRectF(origin.x() + x, origin.y() + y, w, h);
}

void PaintPicture(QPainter& painter, QRectF destination, const QImage& picture, QRectF source,
                  bool smooth) {
    // The signs have to be read before normalized() removes them.
    const bool mirrorX = destination.width() < 0, mirrorY = destination.height() < 0;
    destination = destination.normalized();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // Matters for painters that write PDF, where Qt could otherwise store the image with lossy
    // compression.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    if (mirrorX || mirrorY) {
        // Only the needed part is cut out and mirrored. The cut works in whole pixels, so
        // fractional source edges are widened outwards to the next pixel.
        const QImage part = picture.copy(source.toAlignedRect()).mirrored(mirrorX, mirrorY);
        painter.drawImage(destination, part);
    } else if (source == QRectF(picture.rect())) {
        painter.drawImage(destination, picture);
    } else {
        painter.drawImage(destination, picture, source);
    }
    painter.restore();
}

std::int32_t DeviceContextTable::Transfer(Context& target, QRectF destination,
                                          const Picture& picture, QRectF sourcePixels,
                                          std::uint32_t rop, const EncodedPicture* original) {
    // Any raster operation other than SRCCOPY and any empty rectangle is refused before pixels are
    // asked for.
    const QRectF pictureRect(QPointF(0, 0), QSizeF(picture.PixelSize()));
    if (rop != SRCCOPY || pictureRect.isEmpty() || destination.width() == 0 ||
        destination.height() == 0 || sourcePixels.width() == 0 || sourcePixels.height() == 0)
        return 0;
    // A negative extent on one side only mirrors the picture along that axis.
    const bool mirrorX = (destination.width() < 0) != (sourcePixels.width() < 0);
    // Two negative heights cancel out: -50 onto -50 is drawn upright. This is also why a copy
    // between two MM_HIMETRIC contexts does not come out upside down.
    const bool mirrorY = (destination.height() < 0) != (sourcePixels.height() < 0);
    destination = destination.normalized();
    sourcePixels = sourcePixels.normalized();
    // The source is not clipped: on a picture 100 pixels wide, x = 90 with width 20 reaches 110
    // and the whole transfer fails.
    if (!pictureRect.contains(sourcePixels))
        return 0;
    const bool smooth = target.stretchMode == HALFTONE;
    // Puts the mirroring back as a negative extent, the form both drawing routines expect: left 10
    // and width 30 become left 40 and width -30, covering the same area.
    if (mirrorX)
        destination = QRectF(destination.right(), destination.top(), -destination.width(),
                             destination.height());
    if (mirrorY)
        destination = QRectF(destination.left(), destination.bottom(), destination.width(),
                             -destination.height());

    if (target.printer) {
        // Drawing on a printer is possible only between StartPage and EndPage.
        if (target.document != Document::InPage)
            return 0;
        // The encoded form stands for the whole picture as it is, unmirrored.
        const bool whole =
            original && !original->isNull() && !mirrorX && !mirrorY && sourcePixels == pictureRect;
        return target.printer->DrawPicture(destination, picture, sourcePixels, smooth,
                                           whole ? original : nullptr)
                   ? 1
                   : 0;
    }
    const QImage& pixels = picture.Image();
    Bitmap& surface = *m_bitmaps.at(target.bitmap);
    QPainter painter;
    if (!painter.begin(&surface.Pixels()))
        return 0;
    // Painted into, the bitmap is no longer the picture its encoded form shows.
    surface.original = EncodedPicture();
    // Source mode replaces the target's pixels instead of blending, so transparent parts of a
    // picture overwrite as SRCCOPY asks.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    PaintPicture(painter, destination, pixels, sourcePixels, smooth);
    return 1;
}

std::int32_t DeviceContextTable::BitBlt(std::intptr_t dc, std::int32_t x, std::int32_t y,
                                        std::int32_t w, std::int32_t h, std::intptr_t source,
                                        std::int32_t sx, std::int32_t sy, std::uint32_t rop) {
    // Equal logical extents can still scale when the map modes differ: 2540 units are 96 pixels in
    // an MM_HIMETRIC memory source but 2540 pixels in an MM_TEXT target.
    return StretchBlt(dc, x, y, w, h, source, sx, sy, w, h, rop);
}

std::int32_t DeviceContextTable::StretchBlt(std::intptr_t dc, std::int32_t x, std::int32_t y,
                                            std::int32_t w, std::int32_t h, std::intptr_t source,
                                            std::int32_t sx, std::int32_t sy, std::int32_t sw,
                                            std::int32_t sh, std::uint32_t rop) {
    Context* target = FindContext(dc);
    const Context* from = FindContext(source);
    // Only memory contexts can be read from.
    if (!target || !from || from->printer)
        return 0;
    // A copy of its own when the source is the target's own bitmap, so that painting on the
    // target never moves the target's pixels (a section's bits stay where they are).
    Bitmap& bitmap = *m_bitmaps.at(from->bitmap);
    const std::shared_ptr<const Picture> picture =
        from->bitmap == target->bitmap ? std::make_shared<const Picture>(bitmap.Pixels().copy())
                                       : bitmap.Source();
    // Each rectangle is converted with its own context's mapping. The encoded original goes along,
    // but Transfer hands it on only to a printer and only for the whole, unmirrored picture.
    return Transfer(*target, ToDevice(*target, x, y, w, h), *picture,
                    ToDevice(*from, sx, sy, sw, sh), rop, &bitmap.original);
}

std::int32_t DeviceContextTable::StretchDIBits(std::intptr_t dc, std::int32_t x, std::int32_t y,
                                               std::int32_t w, std::int32_t h, std::int32_t sx,
                                               std::int32_t sy, std::int32_t sw, std::int32_t sh,
                                               const void* bits, const BitmapInfoHeader& header,
                                               std::uint32_t usage, std::uint32_t rop) {
    Context* target = FindContext(dc);
    if (!target || !bits || usage != DIB_RGB_COLORS || !DrawableHeader(header))
        return 0;
    const int width = header.biWidth;
    // The caller's buffer must hold RowBytes(width) * rows bytes; 5 by 2 pixels need 32.
    const int rows = std::abs(header.biHeight);
    // The caller's bytes, read in place.
    QImage picture(static_cast<const uchar*>(bits), width, rows, RowBytes(width),
                   QImage::Format_BGR888);
    // Rows stored from the bottom up: source coordinates count from the bottom row too.
    QRectF sourcePixels(sx, sy, sw, sh);
    if (header.biHeight > 0) {
        // mirrored() returns a new image, so the caller's bytes stay unchanged.
        picture = picture.mirrored(false, true);
        // With 100 rows, sy = 0 and sh = 20 select the bottom 20 rows, which start at 100 - 0 - 20
        // = 80 after the flip.
        sourcePixels = QRectF(sx, rows - sy - sh, sw, sh);
    }
    if (Transfer(*target, ToDevice(*target, x, y, w, h), Picture(picture), sourcePixels, rop,
                 nullptr) == 0)
        return 0;
    // Success is reported as the number of source rows asked for, not as 1; sh = -20 returns 20.
    return std::abs(sh);
}

} // namespace quorrel
