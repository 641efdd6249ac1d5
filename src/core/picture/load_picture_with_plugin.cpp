#include "picture/load_picture_with_plugin.h"

#include "picture/plugin_calls.h"

namespace quorrel {

std::shared_ptr<Picture> LoadPictureWithPlugin(PluginSession& plugin, const QString& path,
                                               PictureDepth depth) {
    // The plug-in decodes the whole file (offset 0) into a header block and its rows, which
    // are given back on the way out whatever happens; the rows as they are made into the
    // picture's.
    PluginBlock info;
    std::unique_ptr<DibRows> rows;
    const std::int32_t result = plugin.GetPictureRows(path, 0, info, rows);
    if (result != 0 || !info || !rows)
        return nullptr;
    // The header and colour table go into the working record, never more than the block
    // holds; the bitmap is then checked against both blocks' real sizes.
    BitmapInfoRecord record;
    record.CopyFrom(info.data(), info.size());
    std::shared_ptr<Picture> picture = DibToPicture(*rows, record, depth);
    if (picture) {
        // A version 5 header's profile lies in the first block, past the working record.
        picture->SetColour(
            FitToPixels(DibColour(static_cast<const std::uint8_t*>(info.data()), info.size()),
                        picture->Image()));
    }
    return picture;
}

} // namespace quorrel
