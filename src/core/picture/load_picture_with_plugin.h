#pragma once

#include "platform/pictures/dib.h"
#include "platform/pictures/picture.h"

#include <QString>
#include <memory>

namespace quorrel {

class PluginSession;

// Decodes a picture file with a loaded import plug-in: asks it for its bitmap, turns the two
// blocks it hands back into a picture object and frees them. Returns no picture when the
// plug-in fails (any result but 0, a missing block; a plug-in that could not be loaded or
// lacks the export answers 9) or when its bitmap does not fit the blocks it came in. The
// bridge's own binding errors (53, 48, 453) are thrown.
//
// depth: the picture's pixels, the screen's for what the window shows, 8-bit RGB for a print.
//
// This is the one place where a plug-in's answer and its blocks are handled.
std::shared_ptr<Picture> LoadPictureWithPlugin(PluginSession& plugin, const QString& path,
                                               PictureDepth depth = PictureDepth::Screen);

} // namespace quorrel
