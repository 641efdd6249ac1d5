#pragma once

#include <QByteArray>

namespace quorrel {

// The ICC profile of the screen the program shows on: the one that the X server publishes on
// its first screen's root window (the _ICC_PROFILE property, which colour daemons set), when
// it reads as an RGB profile; empty (sRGB) on any other platform, without the property, or
// for a property that is no usable profile.
QByteArray ScreenProfile();

} // namespace quorrel
