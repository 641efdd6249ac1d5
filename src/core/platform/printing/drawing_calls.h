#pragma once

#include "platform/pictures/encoded_picture.h"
#include "platform/pictures/picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

// Device contexts on printers and in memory, addressed by integer handles as the program keeps
// them, with the drawing calls the print job makes on them. Every call on the handle 0, or on
// a handle that names nothing, fails with its failure value (0 / false) and does nothing.
namespace quorrel {

// GetDeviceCaps indexes.
inline constexpr std::int32_t HORZSIZE = 4;
inline constexpr std::int32_t VERTSIZE = 6;
inline constexpr std::int32_t BITSPIXEL = 12;
inline constexpr std::int32_t RASTERCAPS = 38;

// RASTERCAPS bits.
inline constexpr std::int32_t RC_BITBLT = 0x1;
inline constexpr std::int32_t RC_DI_BITMAP = 0x80;
inline constexpr std::int32_t RC_DIBTODEV = 0x200;
inline constexpr std::int32_t RC_STRETCHBLT = 0x800;
inline constexpr std::int32_t RC_STRETCHDIB = 0x2000;

// Stretching modes: HALFTONE scales smoothly, the others take the nearest pixel.
inline constexpr std::int32_t BLACKONWHITE = 1;
inline constexpr std::int32_t WHITEONBLACK = 2;
inline constexpr std::int32_t COLORONCOLOR = 3;
inline constexpr std::int32_t HALFTONE = 4;

// Map modes: MM_TEXT (one unit a device pixel, y downwards) and MM_HIMETRIC (0.01 mm, y
// upwards); both with the origin at the top-left corner of the printable area.
inline constexpr std::int32_t MM_TEXT = 1;
inline constexpr std::int32_t MM_HIMETRIC = 3;

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t DIB_RGB_COLORS = 0;
inline constexpr std::uint32_t BI_RGB = 0;

// The header of a device-independent bitmap (40 bytes in its stored form). Only 24-bit BI_RGB
// bitmaps without a colour table are drawn; rows are padded to multiples of 4 bytes, a
// negative height means the rows run from the top down.
struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 24;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

class DeviceContexts {
  public:
    virtual ~DeviceContexts() = default;

    // --- printers -------------------------------------------------------------------------
    // A device context on the named printer with the given settings record; 0 on failure.
    virtual std::intptr_t CreateDC(const QString& deviceName, const QByteArray& settings) = 0;
    // Applies a new settings record to a printer's context; false for an unknown handle.
    virtual bool ResetDC(std::intptr_t dc, const QByteArray& settings) = 0;
    // Releases a context (printer or memory); false (and nothing done) for 0 or an unknown
    // handle. An unfinished document on it is abandoned, never sent.
    virtual bool DeleteDC(std::intptr_t dc) = 0;
    // A device capability; 0 for an unknown handle or index.
    virtual std::int32_t GetDeviceCaps(std::intptr_t dc, std::int32_t index) const = 0;

    // --- state of a context ---------------------------------------------------------------
    // The previous mode; 0 on failure (an unknown mode included).
    virtual std::int32_t SetStretchBltMode(std::intptr_t dc, std::int32_t mode) = 0;
    virtual std::int32_t GetStretchBltMode(std::intptr_t dc) const = 0;
    // Non-zero on success.
    virtual std::int32_t SetBrushOrgEx(std::intptr_t dc, std::int32_t x, std::int32_t y) = 0;
    // The previous map mode; 0 on failure (modes other than MM_TEXT and MM_HIMETRIC included).
    virtual std::int32_t SetMapMode(std::intptr_t dc, std::int32_t mode) = 0;

    // --- documents on a printer: each result is positive on success, 0 on failure ----------
    // Starts a spooled document (a print job named docName). The result numbers the job.
    virtual std::int32_t StartDoc(std::intptr_t dc, const QString& docName) = 0;
    virtual std::int32_t StartPage(std::intptr_t dc) = 0;
    virtual std::int32_t EndPage(std::intptr_t dc) = 0;
    // Ends the document and hands it to the spooler: 0 also when the spooler refuses it.
    virtual std::int32_t EndDoc(std::intptr_t dc) = 0;
    // Abandons the document: nothing of it reaches the spooler.
    virtual std::int32_t AbortDoc(std::intptr_t dc) = 0;

    // --- memory devices and bitmaps -------------------------------------------------------
    // A memory device context compatible with dc (0 for the screen), holding a 1 x 1 stock
    // bitmap until another is selected into it.
    virtual std::intptr_t CreateCompatibleDC(std::intptr_t dc) = 0;
    // A bitmap holding the picture (shared, not copied); 0 for none. Its pixels are asked of
    // the picture only when a transfer reads or paints them: a printer that takes the
    // picture's encoded form (a JPEG file's) for a transfer of the whole bitmap needs none.
    // The bitmap keeps the encoded form until anything is drawn into it.
    virtual std::intptr_t CreatePictureBitmap(std::shared_ptr<const Picture> picture) = 0;
    // The same for a bitmap in memory and the encoded form that shows it, if any (ignored when
    // its size is another); 0 for an empty bitmap.
    std::intptr_t CreateBitmap(const QImage& picture, const EncodedPicture& original = {});
    // A 24-bit top-down section as the header describes it, its pixel bytes zeroed and
    // addressed through *bits while the section lives; 0 (and *bits nullptr) when the header
    // describes no such bitmap.
    virtual std::intptr_t CreateDIBSection(std::intptr_t dc, const BitmapInfoHeader& header,
                                           std::uint32_t usage, std::uint8_t** bits) = 0;
    // Selects a bitmap into a memory context; the bitmap selected before, 0 on failure.
    virtual std::intptr_t SelectObject(std::intptr_t dc, std::intptr_t object) = 0;
    // Releases a bitmap (taken out of the context that holds it first); false for 0 or an
    // unknown handle.
    virtual bool DeleteObject(std::intptr_t object) = 0;

    // --- transfers: non-zero on success ---------------------------------------------------
    virtual std::int32_t BitBlt(std::intptr_t dc, std::int32_t x, std::int32_t y, std::int32_t w,
                                std::int32_t h, std::intptr_t source, std::int32_t sx,
                                std::int32_t sy, std::uint32_t rop) = 0;
    virtual std::int32_t StretchBlt(std::intptr_t dc, std::int32_t x, std::int32_t y,
                                    std::int32_t w, std::int32_t h, std::intptr_t source,
                                    std::int32_t sx, std::int32_t sy, std::int32_t sw,
                                    std::int32_t sh, std::uint32_t rop) = 0;
    // Scan lines: the number of rows drawn, 0 on failure.
    virtual std::int32_t StretchDIBits(std::intptr_t dc, std::int32_t x, std::int32_t y,
                                       std::int32_t w, std::int32_t h, std::int32_t sx,
                                       std::int32_t sy, std::int32_t sw, std::int32_t sh,
                                       const void* bits, const BitmapInfoHeader& header,
                                       std::uint32_t usage, std::uint32_t rop) = 0;
};

inline std::intptr_t DeviceContexts::CreateBitmap(const QImage& picture,
                                                  const EncodedPicture& original) {
    if (picture.isNull())
        return 0;
    auto bitmap = std::make_shared<Picture>(picture);
    bitmap->KeepEncodedOriginal(original);
    return CreatePictureBitmap(std::move(bitmap));
}

} // namespace quorrel
