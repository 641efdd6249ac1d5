#include "picture/load_picture_with_plugin.h"

#include "picture/plugin_calls.h"
#include "platform/pictures/dib.h"

namespace quorrel {

std::shared_ptr<Picture> LoadPictureWithPlugin(PluginSession& plugin, const QString& path) {
    // The plug-in decodes the whole file (offset 0) into two blocks, which are freed on the
    // way out whatever happens.
    PluginBlock info;
    PluginBlock bits;
    const std::int32_t result = plugin.GetPicture(path, 0, info, bits);
    if (result != 0 || !info || !bits)
        return nullptr;
    // The header and colour table go into the working record, never more than the block
    // holds; the bitmap is then checked against both blocks' real sizes.
    BitmapInfoRecord record;
    record.CopyFrom(info.data(), info.size());
    std::shared_ptr<Picture> picture = DibToPicture(bits.data(), bits.size(), record);
    if (picture) {
        // A version 5 header's profile lies in the first block, past the working record.
        picture->SetColour(
            FitToPixels(DibColour(static_cast<const std::uint8_t*>(info.data()), info.size()),
                        picture->Image()));
    }
    return picture;
}

} // namespace quorrel
