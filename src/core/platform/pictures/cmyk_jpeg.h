#pragma once

#include "platform/pictures/colour_profile.h"
#include "platform/pictures/jpeg_pixels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

namespace quorrel {

// Decodes a CMYK (or YCCK) JPEG file with libjpeg and converts its inks with Little CMS from
// `profile`, the file's own CMYK profile, into sRGB or the RGB space of the ICC profile `into`.
// Samples are taken as inverted (0 for full ink) when the file has an Adobe segment, as Adobe's
// files store them. size: the size to decode at in the file's own orientation (empty: the full
// picture), reached through libjpeg's scaling and then a smooth scale; orientation: what turns the
// stored picture upright (mirror and flip first, then a quarter turn clockwise). An RGB32 image, or
// a null one when the file is no four-component JPEG libjpeg decodes, when Little CMS cannot
// convert between the profiles, or when memory runs out.
QImage DecodeCmykJpeg(const QByteArray& file, const ColourProfile& profile, QSize size,
                      QImageIOHandler::Transformations orientation, QByteArrayView into = {});

// The same from the inks already decoded (DecodeJpegPixels at `size`); a null image too for
// pixels that are no inks.
QImage ConvertCmykPixels(JpegPixels pixels, const ColourProfile& profile, QSize size,
                         QImageIOHandler::Transformations orientation, QByteArrayView into = {});

} // namespace quorrel
