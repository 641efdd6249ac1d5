#pragma once

#include "platform/pictures/colour_profile.h"

#include <QByteArray>

namespace quorrel {

// The colour space of a PNG file's samples as its colour chunks give it, read by libpng and
// taken in the order the bundled PNG plug-in takes them: the ICC profile of iCCP; none (sRGB)
// for sRGB; else the profile that gAMA and cHRM make (PngColourProfile); none for a file
// without them. A profile that Little CMS cannot use, or one whose components are not the
// samples' (1 for grey, 3 for RGB and a palette), is ignored, with the reason.
PictureColour PngFileColour(const QByteArray& file);

} // namespace quorrel
