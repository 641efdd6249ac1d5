#include "picture/early_decode.h"

#include "platform/pictures/picture_file.h"

#include <chrono>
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
    const bool asked = std::exchange(m_asked, true);
    if (asked || !m_result.valid() || m_path != path || m_preview != preview)
        return std::nullopt;
    // Taken: the picture is the window's from now on, and the thread is through.
    auto result = std::exchange(m_result, {});
    return result.get();
}

bool EarlyDecode::running() const {
    return m_result.valid() &&
           m_result.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

} // namespace quorrel
