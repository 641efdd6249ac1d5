/*
 * Transfers one picture to the printer as a one-page document. PictureHolder first selects the
 * picture into a memory device context; PrintPicture then sets the stretch mode, starts the
 * document and page, switches to 0.01 mm units and tries the transfer methods in turn until one
 * returns non-zero. The holder must stay filled for the whole call, since both methods read from
 * its context. Every step adds its result to a trace that is written to the debug log once, at the
 * end.
 */
#include "print/print_job.h"

#include "platform/pictures/picture.h"
#include "platform/printing/drawing_calls.h"
#include "platform/system/debug_log.h"
#include "platform/system/numbers.h"
#include "print/printer_state.h"

#include <QStringList>
#include <vector>

namespace quorrel {
namespace {

// Upper-case hexadecimal without leading zeros; a negative value as its 32-bit two's
// complement.
QString Hex(std::int64_t value) {
    // Only the low 32 bits are shown, so -1 gives FFFFFFFF.
    return QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
}

QString Dec(std::int64_t value) {
    return QString::number(value);
}

// The trace: lines that each end with CR LF.
class Trace {
  public:
    void Line(const QString& text = {}) { m_text += text + QStringLiteral("\r\n"); }
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

struct CapabilityLine {
    std::int32_t bit;
    const char16_t* label;
};
// This table only feeds the trace. The choice of method in PrintPicture looks at RC_STRETCHBLT and
// RC_STRETCHDIB alone.
constexpr CapabilityLine CapabilityLines[] = {
    {RC_STRETCHBLT, u"StretchBlt       : "}, {RC_STRETCHDIB, u"StretchDIBits    : "},
    {RC_DIBTODEV, u"SetDIBitsToDevice: "},   {RC_DI_BITMAP, u"SetDIBits        : "},
    {RC_BITBLT, u"BitBlt           : "},
};

// The direct method: straight from the holder's device context to the printer.
std::int32_t StretchBltMethod(DeviceContexts& dcs, std::intptr_t hDC, const PictureHolder& holder,
                              const HiMetricRect& d, Trace& trace) {
    // The source is the whole picture in pixels, the destination is in 0.01 mm. The destination
    // height is negative for a positive H, because y points upwards in MM_HIMETRIC.
    const std::int32_t result = dcs.StretchBlt(hDC, d.x, d.y, d.w, d.h, holder.hDC(), 0, 0,
                                               holder.ScaleWidth(), holder.ScaleHeight(), SRCCOPY);
    trace.Line(QStringLiteral("StretchBlt():") + Dec(result));
    return result;
}

// The bitmap method: the picture's left columns, a multiple of 4, into a 24-bit top-down
// section, and a copy of its bytes stretched onto the printer.
std::int32_t StretchDIBitsMethod(DeviceContexts& dcs, std::intptr_t hDC,
                                 const PictureHolder& holder, const HiMetricRect& d, Trace& trace) {
    const std::intptr_t mem = dcs.CreateCompatibleDC(holder.hDC());
    trace.Line(QStringLiteral("CreateCompatibleDC():0x") + Hex(mem));
    // Rows of a bitmap section are padded to 4 bytes. With a width that is a multiple of 4, a
    // 24-bit row has no padding, so the byte count below is exactly 3 x width x height. A picture
    // 1003 pixels wide is taken as 1000, with rows of 3000 bytes, and those columns are stretched
    // over the full destination.
    const std::int32_t pw4 = holder.ScaleWidth() / 4 * 4;
    const std::int32_t ph = holder.ScaleHeight();
    BitmapInfoHeader header;
    header.biWidth = pw4;
    header.biHeight = -ph;
    std::uint8_t* bits = nullptr;
    const std::intptr_t dib = dcs.CreateDIBSection(mem, header, DIB_RGB_COLORS, &bits);
    trace.Line(QStringLiteral("CreateDIBSection()  :0x") + Hex(dib));
    // Stays 0 when no section could be made, which PrintPicture takes as a failed method.
    std::int32_t result = 0;
    if (dib != 0 && bits) {
        const std::intptr_t old = dcs.SelectObject(mem, dib);
        trace.Line(QStringLiteral("SelectObject()      :0x") + Hex(old));
        const std::int32_t blt = dcs.BitBlt(mem, 0, 0, pw4, ph, holder.hDC(), 0, 0, SRCCOPY);
        trace.Line(QStringLiteral("BitBlt():") + Dec(blt));
        const std::vector<std::uint8_t> copy(bits, bits + std::size_t(3) * pw4 * ph);
        result = dcs.StretchDIBits(hDC, d.x, d.y, d.w, d.h, 0, 0, pw4, ph, copy.data(), header,
                                   DIB_RGB_COLORS, SRCCOPY);
        trace.Line(QStringLiteral("StretchDIBits():") + Dec(result));
        // The section must be out of the context before DeleteObject, as GDI does not delete a
        // bitmap that is still selected.
        dcs.SelectObject(mem, old);
    }
    dcs.DeleteObject(dib);
    dcs.DeleteDC(mem);
    return result;
}

} // namespace

PictureHolder::~PictureHolder() {
    // The holder keeps a plain pointer to the device contexts, so they must outlive it or it must
    // be cleared first.
    Clear();
}

void PictureHolder::SetPicture(DeviceContexts& deviceContexts,
                               std::shared_ptr<const Picture> picture) {
    // Clearing comes before the checks, so a null or empty picture also removes the one held
    // before.
    Clear();
    if (!picture || picture->PixelSize().isEmpty())
        return;
    // Set before any handle is made, because Clear does nothing without it and could not release a
    // half-finished set.
    m_deviceContexts = &deviceContexts;
    // The size is read here because the picture is moved away on the next line.
    const QSize size = picture->PixelSize();
    m_bitmap = deviceContexts.CreatePictureBitmap(std::move(picture));
    m_hDC = deviceContexts.CreateCompatibleDC(0);
    m_previous = deviceContexts.SelectObject(m_hDC, m_bitmap);
    // One missing handle makes the set useless; Clear releases whichever were made, and hasPicture
    // then reports false.
    if (m_bitmap == 0 || m_hDC == 0 || m_previous == 0) {
        Clear();
        return;
    }
    m_width = size.width();
    m_height = size.height();
}

void PictureHolder::SetPicture(DeviceContexts& deviceContexts, const QImage& picture,
                               const EncodedPicture& original) {
    if (picture.isNull()) {
        Clear();
        return;
    }
    auto bitmap = std::make_shared<Picture>(picture);
    bitmap->KeepEncodedOriginal(original);
    SetPicture(deviceContexts, std::move(bitmap));
}

void PictureHolder::Clear() {
    // A null pointer means nothing is held, so Clear may be called repeatedly.
    if (!m_deviceContexts)
        return;
    // The order matters: the earlier bitmap goes back first, which frees the picture's bitmap for
    // deletion, and the context goes last.
    if (m_hDC != 0 && m_previous != 0)
        m_deviceContexts->SelectObject(m_hDC, m_previous);
    if (m_bitmap != 0)
        m_deviceContexts->DeleteObject(m_bitmap);
    if (m_hDC != 0)
        m_deviceContexts->DeleteDC(m_hDC);
    m_deviceContexts = nullptr;
    m_hDC = m_bitmap = m_previous = 0;
    m_width = m_height = 0;
}

QString DocumentName(const QString& caption, std::int16_t copies) {
    return caption + QStringLiteral(" (") + Dec(copies) + QStringLiteral("枚)");
}

// For example 10.5, 20, 100, 50 gives 1050, -2000, 10000, -5000: the layout counts downwards and
// the device upwards, so Y and H change sign.
HiMetricRect HiMetricDestination(float X, float Y, float W, float H) {
    // Each product from the single-precision value, then rounded to nearest, ties to even.
    return {ToInt32(static_cast<double>(X) * 100.0), ToInt32(static_cast<double>(Y) * -100.0),
            ToInt32(static_cast<double>(W) * 100.0), ToInt32(static_cast<double>(H) * -100.0)};
}

std::int32_t PrintPicture(const PrintTarget& target, const PictureHolder& holder, float X, float Y,
                          float W, float H) {
    DeviceContexts& dcs = target.deviceContexts;
    const std::intptr_t hDC = target.printer.hDC;
    Trace trace;
    trace.Line(QStringLiteral("印刷数 : ") + Dec(target.printer.Copies));
    trace.Line(QStringLiteral("MyPrinter.hDC : 0x") + Hex(hDC));

    const std::int32_t bits = dcs.GetDeviceCaps(hDC, BITSPIXEL);
    trace.Line(QStringLiteral("GetDeviceCaps(BITSPIXEL): ") + Dec(bits) + QStringLiteral("bit色"));
    // Also the list of methods still to try: the loop below clears the bit of each one that fails.
    std::int32_t caps = dcs.GetDeviceCaps(hDC, RASTERCAPS);
    trace.Line(QStringLiteral("GetDeviceCaps(RASTERCAPS): 0x") + Hex(caps));
    for (const CapabilityLine& line : CapabilityLines)
        trace.Line(QString::fromUtf16(line.label) +
                   ((caps & line.bit) ? QStringLiteral("サポート") : QStringLiteral("非サポート")));
    trace.Line();

    std::int32_t brush = 0;
    // The call returns the mode that was set before, or 0 on failure. That value decides whether
    // to fall back to a simpler mode and is what gets restored after the job.
    std::int32_t previous = dcs.SetStretchBltMode(hDC, HALFTONE);
    if (previous != 0) {
        // The halftone mode needs the brush origin set after it.
        brush = dcs.SetBrushOrgEx(hDC, 0, 0);
    } else {
        previous = dcs.SetStretchBltMode(hDC, COLORONCOLOR);
        if (previous == 0)
            previous = dcs.SetStretchBltMode(hDC, BLACKONWHITE);
    }
    trace.Line(QStringLiteral("SetStretchBltMode():") + Dec(previous));
    trace.Line(QStringLiteral("GetStretchBltMode():") + Dec(dcs.GetStretchBltMode(hDC)));
    trace.Line(QStringLiteral("SetBrushOrgEx()    :") + Dec(brush));
    trace.Line();

    const std::int32_t started =
        dcs.StartDoc(hDC, DocumentName(target.caption, target.printer.Copies));
    trace.Line(QStringLiteral("StartDoc()  :") + Dec(started));
    trace.Line(QStringLiteral("StartPage() :") + Dec(dcs.StartPage(hDC)));
    trace.Line(QStringLiteral("SetMapMode():") + Dec(dcs.SetMapMode(hDC, MM_HIMETRIC)));

    std::int32_t result = 0;
    try {
        // Ends after two transfers at the latest, since each failure removes a bit. With neither
        // bit set the result stays 0 and the page goes out without a picture.
        for (;;) {
            std::int32_t method = 0;
            if (caps & RC_STRETCHBLT)
                method = RC_STRETCHBLT;
            else if (caps & RC_STRETCHDIB)
                method = RC_STRETCHDIB;
            else
                break;
            // Computed inside the try block, so a rectangle too large for 32 bits abandons the
            // document already started.
            const HiMetricRect destination = HiMetricDestination(X, Y, W, H);
            result = method == RC_STRETCHBLT
                         ? StretchBltMethod(dcs, hDC, holder, destination, trace)
                         : StretchDIBitsMethod(dcs, hDC, holder, destination, trace);
            if (result != 0)
                break;
            // If both bits were set and the direct stretch returned 0, only RC_STRETCHDIB is left
            // for the next pass.
            caps &= ~method;
            trace.Line();
            trace.Line(QStringLiteral("retry..."));
            trace.Line();
        }
    } catch (...) {
        // Nothing of a document that fails half-way reaches the spooler.
        dcs.AbortDoc(hDC);
        throw;
    }

    trace.Line(QStringLiteral("EndPage():") + Dec(dcs.EndPage(hDC)));
    const std::int32_t ended = dcs.EndDoc(hDC);
    trace.Line(QStringLiteral("EndDoc() :") + Dec(ended));
    trace.Line();
    // A document that the spooler did not take has not been printed.
    if (started != 0 && ended == 0)
        result = 0;

    // The context belongs to the printer record and lives on after the job, so its stretch mode is
    // put back.
    dcs.SetStretchBltMode(hDC, previous);
    target.debugLog.WriteDebugLog(trace.text());
    return result;
}

} // namespace quorrel
