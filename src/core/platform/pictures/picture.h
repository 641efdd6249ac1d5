#pragma once

#include "platform/pictures/colour_profile.h"
#include "platform/pictures/encoded_picture.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

namespace quorrel {

// The platform's picture object: a bitmap and its extent in HiMetric units (0.01 mm), taken
// as the platform takes it for a picture shown on a 96-dpi screen, so that a picture has the
// same size in millimetres on every machine.
//
// A picture either holds its decoded bitmap from the start, or it holds a decoder and decodes
// the full bitmap the first time it is asked for (a large photo whose preview was decoded at
// a reduced size). Either way it also keeps the reduced copy made while loading, if any.
class Picture {
  public:
    // Decodes the picture at about the given size (an empty size: full size). Returns a null
    // image when it cannot.
    using Decoder = std::function<QImage(QSize size)>;

    // A picture that owns the given bitmap.
    explicit Picture(QImage bitmap);
    // A picture of pixelSize pixels whose full bitmap the decoder makes on first use. reduced:
    // a copy made while loading (may be null).
    Picture(QSize pixelSize, Decoder decoder, QImage reduced);

    QSize PixelSize() const { return m_pixelSize; }
    // The extent in HiMetric units: pixels x 2540 / 96, rounded.
    std::int32_t Width() const;
    std::int32_t Height() const;

    // The full-resolution bitmap, decoded on first use when need be. Throws
    // Error(InvalidPicture) when that decoding fails (not enough memory, say).
    const QImage& Image() const;
    // True when the full bitmap is held (it was given, or has been decoded).
    bool HoldsFullImage() const { return !m_image.isNull(); }
    // Lets go of a decoded full bitmap, which the decoder makes again when it is next asked
    // for; a picture given as a bitmap keeps it. References to Image() become invalid.
    void ReleaseFullImage();

    // The picture's encoded form, which a PDF can carry as it stands (a JPEG file's, when its
    // coding allows); null when it has none.
    const EncodedPicture& EncodedOriginal() const { return m_original; }
    // Keeps the encoded form of exactly this picture (ignored when its size is another).
    void KeepEncodedOriginal(EncodedPicture original);

    // The colour space of the pixels: a profile, or none for sRGB. ColourNote() says what became
    // of a profile that came with the file but was ignored (empty when none was).
    const ColourProfile& Profile() const { return m_colour.profile; }
    const QString& ColourNote() const { return m_colour.ignored; }
    void SetColour(PictureColour colour) { m_colour = std::move(colour); }

    // A copy that covers the given size (the picture scaled by one factor so that both sides
    // reach it, never enlarged), smoothly scaled. It is made from the reduced copy of the load
    // when that covers the size, else from the full bitmap.
    QImage ScaledCopy(QSize cover) const;

    // Decodes the picture at about the given size with its colours converted straight from the
    // file's own colour space into the space of an ICC profile (a screen's), for a picture whose
    // pixels were converted into sRGB from a space of another kind (a CMYK JPEG's inks), where
    // going through sRGB would cut off the colours outside it. Null when it cannot.
    using ColourDecoder = std::function<QImage(QSize size, QByteArrayView icc)>;
    void SetColourDecoder(ColourDecoder decoder) { m_colourDecoder = std::move(decoder); }

    // The scaled copy (see ScaledCopy) with its colours in the space of a screen's ICC profile
    // (empty: sRGB): from the picture's profile, or for a picture with a colour decoder, decoded
    // straight into the screen's space.
    QImage ScreenCopy(QSize cover, QByteArrayView screenIcc) const;

  private:
    QSize m_pixelSize;
    mutable QImage m_image;
    mutable Decoder m_decoder;
    QImage m_reduced;
    EncodedPicture m_original;
    PictureColour m_colour;
    ColourDecoder m_colourDecoder;
};

// HiMetric units of a pixel count on a 96-dpi screen: pixels x 2540 / 96, rounded half to even.
std::int32_t PixelsToHiMetric(int pixels);

// The image as it lies on white paper, opaque, in the given format; null when there is no
// memory for it.
QImage OnWhitePaper(const QImage& image, QImage::Format format);

// The size that covers `cover` with the aspect of `size`, never larger than `size`.
QSize CoveringSize(QSize size, QSize cover);

} // namespace quorrel
