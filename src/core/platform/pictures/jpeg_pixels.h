#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

// A JPEG file's pixels as libjpeg decodes them, at one of its own scales. Nothing here uses Qt's
// image plug-ins or any QObject, so it may run on a thread of its own before the application
// object exists (the start-up decodes the picture named on the command line that way).
namespace quorrel {

// What libjpeg's header says of a file: its size as stored (before any orientation tag is
// applied) and its number of colour components; empty when libjpeg cannot read the header.
struct JpegHeader {
    QSize stored;
    int components = 0;
};
JpegHeader ReadJpegHeader(QByteArrayView file);

// A file's bytes that another thread is still reading, in one block that does not move.
class ArrivingBytes {
  public:
    virtual ~ArrivingBytes() = default;
    virtual const char* data() const = 0;
    // Waits until more than `count` bytes have arrived or no more will come; how many have.
    virtual qsizetype WaitBeyond(qsizetype count) = 0;
};

// The same from bytes that are still arriving: it reads them as they come.
JpegHeader ReadJpegHeader(ArrivingBytes& file);

// The pixels of a JPEG decoded at the smallest of libjpeg's scales (M/8) that still covers
// `cover` (empty: the full size), as stored. An RGB or grey file gives an RGB32 image; a
// four-component one (CMYK or YCCK) its inks, C, M, Y, K bytes in each 32-bit pixel's place,
// with `inks` set and `adobe` saying whether the file has an Adobe segment (whose files store
// their inks inverted). A null image when libjpeg fails or memory runs out.
struct JpegPixels {
    QImage image;
    bool inks = false;
    bool adobe = false;
};
JpegPixels DecodeJpegPixels(QByteArrayView file, QSize cover);
// The same from bytes that are still arriving, decoded as they come: the same pixels as from the
// whole file in memory (or, should fewer bytes come than the file had, as from those).
JpegPixels DecodeJpegPixels(ArrivingBytes& file, QSize cover);

// The orientation tag of a JPEG's Exif segment as what turns the stored picture upright (none
// when there is no tag, or it is not one of the eight orientations).
QImageIOHandler::Transformations JpegOrientation(QByteArrayView file);

// A decoded picture brought to `size` (in the stored orientation; empty: kept as it is) by a
// smooth scale, then turned upright: mirror and flip first, then a quarter turn clockwise.
QImage ScaledUpright(QImage image, QSize size, QImageIOHandler::Transformations orientation);

} // namespace quorrel
