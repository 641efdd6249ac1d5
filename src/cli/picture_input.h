#pragma once

#include "platform/pictures/picture.h"

#include <QString>
#include <memory>

namespace quorrel {
class DebugLog;
class SettingsFile;
} // namespace quorrel

namespace quorrel::cli {

// The picture named on the command line, decoded as the window decodes it: natively, or
// through the plug-in that the catalogue (built from the plug-in folder the window's settings
// file settles, as at the window's start-up) lists for its extension; a PNG file that the PDF
// carries as it is is checked whole rather than decoded (DecodePictureForPrint). A file that
// is missing,
// in a format nothing decodes, damaged, or that its plug-in cannot decode throws Error whose
// description says so.
std::shared_ptr<Picture> LoadCommandLinePicture(const QString& path, const SettingsFile& settings,
                                                const QString& programFolder,
                                                const DebugLog& debugLog);

} // namespace quorrel::cli
