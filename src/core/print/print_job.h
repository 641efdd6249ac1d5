#pragma once

#include "platform/pictures/encoded_picture.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

// The print job: one document of one page on the current printer, the picture transferred into
// the rectangle of the layout with the best method the device offers, and the trace of the
// calls for the debug log.
namespace quorrel {

class DebugLog;
class DeviceContexts;
class Picture;
struct PrinterRecord;

// picPicture: the picture a print transfers, while the print runs: a memory device context on
// a copy of the picture, and its inner width and height in pixels.
class PictureHolder {
  public:
    PictureHolder() = default;
    ~PictureHolder();
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Puts a picture in (replacing any before), with its encoded form, if it has one, for a
    // printer that can take it; its pixels are decoded only if the print reads them. None, or
    // an empty picture, leaves the holder empty.
    void SetPicture(DeviceContexts& deviceContexts, std::shared_ptr<const Picture> picture);
    // The same for a bitmap in memory. original: its encoded form, if it has one.
    void SetPicture(DeviceContexts& deviceContexts, const QImage& picture,
                    const EncodedPicture& original = {});
    // Takes the picture out again and releases its device context.
    void Clear();

    bool hasPicture() const { return m_hDC != 0; }
    std::intptr_t hDC() const { return m_hDC; }
    std::int32_t ScaleWidth() const { return m_width; }
    std::int32_t ScaleHeight() const { return m_height; }

  private:
    DeviceContexts* m_deviceContexts = nullptr;
    std::intptr_t m_hDC = 0;
    std::intptr_t m_bitmap = 0;
    std::intptr_t m_previous = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

// What a print works on: the device contexts, the current printer (hDC, Copies), the debug log
// that receives the trace and the caption of the main window, which names the document.
struct PrintTarget {
    DeviceContexts& deviceContexts;
    const PrinterRecord& printer;
    const DebugLog& debugLog;
    QString caption;
};

// The document name: the caption, " (", the number of copies, "枚)".
QString DocumentName(const QString& caption, std::int16_t copies);

// The destination in 0.01 mm with y upwards: X x 100, -Y x 100, W x 100, -H x 100, each
// rounded to nearest with ties to even; beyond 32 bits throws Error(Overflow).
struct HiMetricRect {
    std::int32_t x, y, w, h;
};
HiMetricRect HiMetricDestination(float X, float Y, float W, float H);

// Prints the holder's picture into the rectangle X, Y, W, H (millimetres from the top-left
// corner of the printable area): the direct stretch when the device offers it, otherwise or
// when it fails the stretch of a 24-bit bitmap. Returns the result of the last transfer tried:
// non-zero when the picture was transferred, 0 when no method succeeded or none was offered.
// The page and the document are ended in every case; a failure after the document was
// started abandons the document (nothing reaches the spooler) before it passes on. The trace
// goes to the debug log as one entry.
std::int32_t PrintPicture(const PrintTarget& target, const PictureHolder& holder, float X, float Y,
                          float W, float H);

} // namespace quorrel
