#pragma once

#include "platform/pictures/colour_profile.h"

#include <QByteArrayView>
#include <QImage>

namespace quorrel {

// Converts an image's colours, in place, from the picture's colour space to a screen's: the
// screen's ICC profile (empty: sRGB). The image is one of 32 bits a pixel (RGB32 or ARGB32);
// a grey profile's image has equal red, green and blue. Nothing changes when both spaces are
// sRGB, or when Little CMS cannot convert between them (the image is then shown as it is).
void ConvertColours(QImage& image, const ColourProfile& from, QByteArrayView screenIcc);

} // namespace quorrel
