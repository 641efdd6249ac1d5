#include "picture/early_decode.h"

#include "platform/system/file_system.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {

// The file's bytes as the system maps them (no copy; its pages are those of the file cache).
struct EarlyDecode::MappedFile {
    const char* data = nullptr;
    std::size_t size = 0;

    explicit MappedFile(const QString& path) {
        const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
            std::int64_t(status.st_size) <= PictureMemoryLimit()) {
            void* mapped = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ,
                                  MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data = static_cast<const char*>(mapped);
                size = std::size_t(status.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data)
            ::munmap(const_cast<char*>(data), size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    QByteArrayView bytes() const { return {data, qsizetype(size)}; }
};

EarlyDecode EarlyDecode::Start(const QString& path, QSize preview) {
    auto file = std::make_shared<const MappedFile>(path);
    if (!file->data)
        return {};
    // The size the load will decode at: the preview's covering size of the upright picture,
    // in the file's own orientation. (Should the load see the file otherwise, it decodes itself.)
    const JpegHeader header = ReadJpegHeader(file->bytes());
    if (header.stored.isEmpty() || !FitsPictureMemory(header.stored))
        return {};
    const QImageIOHandler::Transformations orientation = JpegOrientation(file->bytes());
    const bool turned = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? header.stored.transposed() : header.stored;
    const QSize coverUpright = CoveringSize(upright, preview);
    const QSize cover = turned ? coverUpright.transposed() : coverUpright;
    auto application = std::make_shared<std::atomic<bool>>(QCoreApplication::instance() != nullptr);
    EarlyDecode early;
    try {
        early.m_pixels =
            std::async(std::launch::async, [file, cover, orientation, application] {
                JpegPixelsAhead::Decoded decoded{DecodeJpegPixels(file->bytes(), cover), QImage()};
                const JpegPixels& pixels = decoded.pixels;
                if (*application && !pixels.inks && !pixels.image.isNull())
                    decoded.upright = ScaledUpright(pixels.image, cover, orientation);
                return decoded;
            }).share();
    } catch (const std::system_error&) {
        return {}; // no thread to be had: the load decodes the file itself
    }
    early.m_path = path;
    early.m_preview = preview;
    early.m_cover = cover;
    early.m_orientation = orientation;
    early.m_application = std::move(application);
    early.m_file = std::move(file);
    return early;
}

std::optional<std::shared_ptr<Picture>> EarlyDecode::Take(const QString& path, QSize preview) {
    const bool asked = std::exchange(m_asked, true);
    if (asked || !m_pixels.valid() || m_path != path || m_preview != preview)
        return std::nullopt;
    const JpegPixelsAhead ahead{m_cover, m_orientation, [this] {
                                    *m_taken = true;
                                    return m_pixels.get();
                                }};
    return LoadPictureData(QByteArray(m_file->data, qsizetype(m_file->size)), preview, ahead);
}

void EarlyDecode::ApplicationStarted() {
    if (m_application)
        *m_application = true;
}

bool EarlyDecode::running() const {
    return m_pixels.valid() &&
           m_pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

} // namespace quorrel
