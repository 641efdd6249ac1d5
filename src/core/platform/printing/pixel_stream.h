#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRect>
#include <functional>

// A picture's pixels as a PDF image carries them without loss: the smallest form that holds
// them exactly, the rows after PNG's filters, compressed into one zlib stream on every core.
namespace quorrel {

// The form of an image's samples in the PDF.
struct PixelForm {
    enum class Kind { Rgb, Grey, Indexed };
    Kind kind = Kind::Rgb;
    // Indexed: the colours, in the order their indexes give (at most 256).
    QList<QRgb> palette;
    // Bits a sample: 8, or 1, 2 or 4 for a palette that few enough bits index.
    int bitsPerComponent = 8;

    int colours() const { return kind == Kind::Rgb ? 3 : 1; }
};

// The smallest exact form for the pixels of `area` as they lie on white paper: grey when
// every pixel is grey, indexed when there are at most 256 colours, else RGB. The picture is
// scanned on every core, and for a photo stops within its first rows.
PixelForm ChoosePixelForm(const QImage& picture, const QRect& area);

// Writes the pixels of `area` in that form as one zlib stream whose rows carry PNG filter
// bytes (what /FlateDecode with /Predictor 15 reads): bands of rows are filtered and
// compressed on every core, each band ending on a byte boundary, and joined in order with
// one Adler-32 sum. `sink` receives the stream's bytes in order and answers false to stop.
// False when a band could not be made or compressed, or the sink stopped.
bool DeflatePixels(const QImage& picture, const QRect& area, const PixelForm& form,
                   const std::function<bool(QByteArrayView)>& sink);

} // namespace quorrel
