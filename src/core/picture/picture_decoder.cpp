#include "picture/picture_decoder.h"

#include "common/error_numbers.h"
#include "picture/load_picture_with_plugin.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_catalogue.h"
#include "platform/pictures/picture_file.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <array>

namespace quorrel {

bool IsNativeExtension(const QString& extension) {
    for (const char16_t* native : NativeExtensions)
        if (extension == QStringView(native))
            return true;
    return false;
}

QString PictureExtension(const QString& path) {
    return path.mid(path.lastIndexOf(u'.') + 1).toLower();
}

PictureDecoder ChooseDecoder(const QString& path, const PluginCatalogue& catalogue) {
    PictureDecoder decoder;
    const QString extension = PictureExtension(path);
    if (IsNativeExtension(extension)) {
        decoder.native = true;
        return decoder;
    }
    if (!catalogue.built())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    for (const PluginRow& row : catalogue.PluginTable) {
        if (row.extension == extension) {
            decoder.pluginFile = row.fileName;
            break;
        }
    }
    return decoder;
}

std::shared_ptr<Picture> DecodePicture(const QString& path, const PictureDecoder& decoder,
                                       const QString& pluginFolder, PluginCalls& plugins,
                                       QSize preview) {
    if (decoder.native)
        return LoadPictureFile(path, preview);
    const std::unique_ptr<PluginSession> plugin =
        plugins.Load(pluginFolder + u'/' + decoder.pluginFile, PluginUse::Picture);
    return LoadPictureWithPlugin(*plugin, path);
}

NaturalSize NaturalSizeOf(const Picture& picture) {
    return {ToSingle(picture.Width() / HiMetricPerPaperMm),
            ToSingle(picture.Height() / HiMetricPerPaperMm)};
}

} // namespace quorrel
