#pragma once

#include "picture/early_decode.h"

#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace quorrel {

class DebugLog;
class Error;
class MessageBoxes;
class PictureImage;
class PluginCatalogue;
class WindowLayout;
struct AppSettings;
struct PluginHostLimits;

// What opening a picture uses of the main window and changes in it.
struct PictureWindow {
    QWidget* window = nullptr; // its caption names the picture
    PictureImage* imgPicture = nullptr;
    WindowLayout* layout = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    const PluginCatalogue* catalogue = nullptr;
    const AppSettings* settings = nullptr; // PluginPath, as it stands at each load
    DebugLog* debugLog = nullptr;
    const PluginHostLimits* pluginHostLimits = nullptr;
    QString* pictureFileName = nullptr; // the file name of the picture last opened
    QString programFolder;              // where the plug-in host and the bridge are
    // A decode of the picture named on the command line, started before the window was built;
    // the first load takes its result when it is of that file at the preview's size.
    EarlyDecode* early = nullptr;
    // The error report, with its location line.
    std::function<void(const Error&, const QString& locationLine)> showErrorReport;
};

// OpenFile: the one way a picture enters the window. Checks the path, names the file in the
// caption, decodes it natively or through its plug-in, and lays it out on the paper; whatever
// it has to report it reports itself (the unsupported-format warning or the error report).
void OpenFile(const PictureWindow& window, const QString& path);

// The file that OpenFile opens for a path argument: one pair of enclosing quotes removed. A path
// of one quote asks for a text of negative length: Error(InvalidArgument).
QString PictureFilePath(const QString& pathArgument);

// Starts decoding the picture that a path argument names, as OpenFile will decode it at the
// given preview size, when that is the platform loader's work (a normal file of a native
// extension); none otherwise, and none for an empty preview size.
EarlyDecode DecodeAhead(const QString& pathArgument, QSize preview);

// The warning for a file that no decoder reads.
void ShowUnsupportedFormat(MessageBoxes& messageBoxes);

} // namespace quorrel
