#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

namespace quorrel {

// A picture in an encoded form that a PDF can carry as it stands: a JPEG file's DCT stream
// with 8 bits a sample, one component (grey) or three (colour), baseline or progressive.
// `orientation` is what turns the stored picture upright, as the decoder turns it: mirror
// and flip first, then a quarter turn clockwise.
struct EncodedPicture {
    QByteArray jpeg; // the stream; empty: no encoded form
    QSize storedSize;
    int components = 0;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

    bool isNull() const { return jpeg.isEmpty(); }
    // The size of the upright picture.
    QSize uprightSize() const {
        return orientation.testFlag(QImageIOHandler::TransformationRotate90)
                   ? storedSize.transposed()
                   : storedSize;
    }
};

// A JPEG file as a PDF reader's DCT filter shows it, when that is what the decoder shows too;
// a null EncodedPicture for anything else: four components, 12 bits, arithmetic, lossless or
// hierarchical coding, a colour picture coded as RGB (which readers and decoders tell apart
// differently), a frame without a height, or no frame at all. A turned picture's Exif
// segments are left out of the stream, so that no reader turns it a second time.
EncodedPicture PdfReadyJpeg(const QByteArray& file, QImageIOHandler::Transformations orientation);

} // namespace quorrel
