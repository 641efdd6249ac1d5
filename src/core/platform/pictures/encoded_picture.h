#pragma once

#include "platform/pictures/colour_profile.h"

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

namespace quorrel {

// A picture in an encoded form that a PDF can carry as it stands: a JPEG file's DCT stream
// with 8 bits a sample, one component (grey), three (colour) or, with a CMYK profile of its
// own, four (CMYK), baseline or progressive.
// `orientation` is what turns the stored picture upright, as the decoder turns it: mirror
// and flip first, then a quarter turn clockwise.
struct EncodedPicture {
    QByteArray jpeg; // the stream; empty: no encoded form
    QSize storedSize;
    int components = 0;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    // The colour space of the stream's samples: the file's own profile, or none (sRGB; grey).
    ColourProfile profile;
    // CMYK samples stored inverted (0 is full ink), as Adobe's files store them.
    bool inverted = false;

    // Or, instead of a JPEG stream, a PNG file's pixels as they stand: its image data (the
    // IDAT chunks' zlib stream of rows after PNG's filters), `components` samples of `bits`
    // bits a pixel; a palette file has one component and its palette as RGB bytes.
    QByteArray flate;
    int bits = 8;
    QByteArray palette;

    bool isNull() const { return jpeg.isEmpty() && flate.isEmpty(); }
    // The size of the upright picture.
    QSize uprightSize() const {
        return orientation.testFlag(QImageIOHandler::TransformationRotate90)
                   ? storedSize.transposed()
                   : storedSize;
    }
};

// What a JPEG file says of its colours: the ICC profile of its APP2 segments (one profile in
// one or several parts, put together in the order of their numbers) when it is whole, reads as
// a profile and has as many components as the frame; the frame's number of components; and
// whether an Adobe segment is there.
struct JpegColourInfo {
    PictureColour colour;
    int components = 0;
    bool adobe = false;
};
JpegColourInfo ReadJpegColour(const QByteArray& file);

// A JPEG file as a PDF reader's DCT filter shows it, when that is what the decoder shows too;
// its profile goes with it. A null EncodedPicture for anything else: four components without
// a CMYK profile of their own, or coded as YCCK, 12 bits, arithmetic, lossless or
// hierarchical coding, a colour picture coded as RGB (which readers and decoders tell apart
// differently), a frame without a height, or no frame at all. A turned picture's Exif
// segments are left out of the stream, so that no reader turns it a second time.
EncodedPicture PdfReadyJpeg(const QByteArray& file, QImageIOHandler::Transformations orientation);

// What a PNG file is to a printer that could carry its image data as it stands.
struct PngImageData {
    enum class Kind {
        // Not a PNG file, or one whose pixels a decoder must make (see AsItIs), or one whose
        // damage only a decoder can judge: a kind this reader does not take.
        Other,
        // A file whose image data a PDF's Flate filter with PNG predictors reads as the file's
        // own pixels: not interlaced, grey (1 to 16 bits), RGB (8 or 16 bits) or a palette
        // (1 to 8 bits), without transparency (no alpha, no tRNS chunk); with a colour profile
        // (PngFileColour), only grey or RGB of 8 bits or fewer. `encoded` holds it, with that
        // colour space.
        AsItIs,
        // A file of that kind that is damaged: a chunk that reaches past the end of the file,
        // whose CRC-32 is not the one of its bytes or whose type is not four letters; IHDR
        // not first or twice; no IDAT, IDAT chunks apart, no IEND; image data that does not
        // begin as a zlib stream does.
        Damaged,
    };
    Kind kind = Kind::Other;
    EncodedPicture encoded;
    // For AsItIs: the samples' colour space, or why a profile of the file's was ignored.
    PictureColour colour;
};
PngImageData ReadPngImageData(QByteArray file);

// The encoded form of a file that ReadPngImageData takes as it is; a null EncodedPicture for
// any other.
EncodedPicture PdfReadyPng(QByteArray file);

} // namespace quorrel
