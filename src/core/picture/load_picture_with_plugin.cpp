#include "picture/load_picture_with_plugin.h"

#include "picture/plugin_calls.h"
#include "platform/dib.h"

#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace quorrel {
namespace {

// A block that a plug-in handed back; the program frees it.
struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

} // namespace

std::shared_ptr<Picture> LoadPictureWithPlugin(PluginSession& plugin, const QString& path) {
    // The plug-in decodes the whole file (offset 0) into two blocks.
    void* infoHandle = nullptr;
    void* bitsHandle = nullptr;
    const std::int32_t result = plugin.GetPicture(path, 0, &infoHandle, &bitsHandle);
    const Block info(infoHandle);
    const Block bits(bitsHandle);
    // A failure, or a block missing: whatever came is freed (by the two owners above).
    if (result != 0 || !info || !bits)
        return nullptr;
    // The header and colour table go into the working record, never more than the block
    // holds; the bitmap is then checked against both blocks' real sizes.
    BitmapInfoRecord record;
    record.CopyFrom(info.get(), malloc_usable_size(info.get()));
    // The screen's picture; both blocks are freed on the way out.
    return DibToPicture(bits.get(), malloc_usable_size(bits.get()), record);
}

} // namespace quorrel
