#pragma once

#include "platform/pictures/dib.h"
#include "platform/pictures/picture.h"

#include <QSize>
#include <QString>
#include <array>
#include <memory>

// How a picture file is decoded, as the one way a picture enters the program decides it: the
// platform's own loader for the five native extensions, otherwise the first plug-in that the
// catalogue lists for the extension. The window's picture loading and the command-line
// program both decode through here.
namespace quorrel {

class DebugLog;
class PluginCalls;
class PluginCatalogue;

// HiMetric units per millimetre of the preview paper.
inline constexpr double HiMetricPerPaperMm = 283.63636;

// The text after the last "." of the path, lower-cased; the whole path when it has none.
QString PictureExtension(const QString& path);

// The extensions that the platform's own loader decodes, in the order the open dialog's filter
// lists them.
inline constexpr std::array NativeExtensions = {u"bmp", u"dib", u"gif", u"jpg", u"jpeg"};

// True for the extensions of NativeExtensions.
bool IsNativeExtension(const QString& extension);

struct PictureDecoder {
    bool native = false; // the platform's loader
    QString pluginFile;  // otherwise the plug-in's file name in the plug-in folder
    bool supported() const { return native || !pluginFile.isEmpty(); }
};

// The decoder for a file by its extension. A non-native extension looked up in a catalogue
// that was never built throws Error(SubscriptOutOfRange). No row, or a row without a file
// name: not supported.
PictureDecoder ChooseDecoder(const QString& path, const PluginCatalogue& catalogue);

// Decodes a file with a supported decoder: the platform's loader (Error(InvalidPicture) for
// a file it cannot read; preview as LoadPictureFile takes it), or the plug-in that plugins
// load from pluginFolder + "/" + its file name for this one call and unload after it,
// whatever the call gave (no picture when it yields none; depth: the pixels it makes of the
// plug-in's bitmap). A colour profile that came with the file but is ignored (the picture is
// then taken as sRGB) is noted in the debug log.
std::shared_ptr<Picture> DecodePicture(const QString& path, const PictureDecoder& decoder,
                                       const QString& pluginFolder, PluginCalls& plugins,
                                       const DebugLog& log, QSize preview = QSize(),
                                       PictureDepth depth = PictureDepth::Screen);

// As DecodePicture, for a print alone (quorrel-print and its dry run), where nothing shows the
// picture: a plug-in's PNG file that ReadPngImageData takes as it is, and that fits the memory
// a decoded picture may take, is not decoded. Its size is its header's; its image data goes to
// a printer that takes it as it stands, and the plug-in decodes its pixels only when something
// asks for them, through `plugins`, which the picture keeps. A damaged file of that kind yields no
// picture, as the plug-in's decode of it would. Every other file is decoded by DecodePicture, a
// plug-in's bitmap into 8-bit RGB (PictureDepth::Rgb24), which is all the print reads.
std::shared_ptr<Picture> DecodePictureForPrint(const QString& path, const PictureDecoder& decoder,
                                               const QString& pluginFolder,
                                               std::shared_ptr<PluginCalls> plugins,
                                               const DebugLog& log);

// Notes in the debug log a colour profile that came with the picture's file but is ignored (the
// picture is then taken as sRGB), as DecodePicture does.
void NoteIgnoredProfile(const QString& path, const Picture& picture, const DebugLog& log);

// A picture's natural size in millimetres of the paper: its HiMetric extent / 283.63636, in
// double precision, stored in 32-bit floats.
struct NaturalSize {
    float width = 0;
    float height = 0;
};
NaturalSize NaturalSizeOf(const Picture& picture);

} // namespace quorrel
