#include "picture/early_decode.h"

#include "platform/pictures/picture_file.h"

#include <system_error>
#include <utility>

namespace quorrel {

EarlyDecode EarlyDecode::Start(const QString& path, QSize preview) {
    EarlyDecode early;
    try {
        early.m_result = std::async(std::launch::async, [path, preview] {
                             return LoadPictureFile(path, preview);
                         }).share();
    } catch (const std::system_error&) {
        return {}; // no thread to be had: the load decodes the file itself
    }
    early.m_path = path;
    early.m_preview = preview;
    return early;
}

std::optional<std::shared_ptr<Picture>> EarlyDecode::Take(const QString& path, QSize preview) {
    EarlyDecode taken = std::move(*this);
    *this = EarlyDecode();
    if (!taken.m_result.valid() || taken.m_path != path || taken.m_preview != preview)
        return std::nullopt;
    return taken.m_result.get();
}

} // namespace quorrel
