#include "picture/early_decode.h"

#include "platform/system/file_system.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {

// The file's bytes, read by a thread of its own into one block while the decode reads what has
// arrived (reading a large photo costs several milliseconds that the decode need not wait for).
class EarlyDecode::ArrivingFile final : public ArrivingBytes {
  public:
    // Takes the open file, of `size` bytes.
    ArrivingFile(int fd, qsizetype size)
        : m_fd(fd), m_bytes(size, Qt::Uninitialized), m_into(m_bytes.data()),
          m_reader(&ArrivingFile::ReadAll, this) {}
    ~ArrivingFile() override {
        m_stop = true; // a file that is not taken need not be read to its end
        m_reader.join();
        ::close(m_fd);
    }
    ArrivingFile(const ArrivingFile&) = delete;
    ArrivingFile& operator=(const ArrivingFile&) = delete;

    const char* data() const override { return m_into; }

    qsizetype WaitBeyond(qsizetype count) override {
        std::unique_lock lock(m_mutex);
        m_more.wait(lock, [&] { return m_arrived > count || m_ended; });
        return m_arrived;
    }

    // The whole file once it is read; null when fewer bytes came than it had at the start.
    QByteArray bytes() {
        return WaitBeyond(m_bytes.size()) == m_bytes.size() ? m_bytes : QByteArray();
    }

  private:
    void ReadAll() {
        // A first small piece, for the header, then larger ones.
        qsizetype piece = qsizetype(64) << 10;
        for (qsizetype at = 0; at < m_bytes.size() && !m_stop;) {
            const ssize_t count =
                ::read(m_fd, m_into + at, std::size_t(std::min(piece, m_bytes.size() - at)));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            at += count;
            piece = qsizetype(1) << 20;
            const std::lock_guard lock(m_mutex);
            m_arrived = at;
            m_more.notify_all();
        }
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_more.notify_all();
    }

    const int m_fd;
    QByteArray m_bytes;
    char* const m_into;
    std::mutex m_mutex;
    std::condition_variable m_more;
    qsizetype m_arrived = 0;
    bool m_ended = false;
    std::atomic<bool> m_stop = false;
    std::thread m_reader; // last: it starts once everything above is there
};

EarlyDecode EarlyDecode::Start(const QString& path, QSize preview) {
    // Not blocking: should the name be a pipe by now, the open does not wait for a writer.
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    // The file read into memory as it arrives, on a thread of its own; none for anything but a
    // file of a size the picture memory takes, or with no memory or no thread for it (the load
    // reads the file itself).
    std::shared_ptr<ArrivingFile> file = [fd]() -> std::shared_ptr<ArrivingFile> {
        struct stat status = {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
            std::int64_t(status.st_size) > PictureMemoryLimit())
            return nullptr;
        try {
            return std::make_shared<ArrivingFile>(fd, qsizetype(status.st_size));
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    if (!file) {
        ::close(fd);
        return {};
    }
    // The size the load will decode at: the preview's covering size of the upright picture,
    // in the file's own orientation. (Should the load see the file otherwise, it decodes itself.)
    const JpegHeader header = ReadJpegHeader(*file);
    if (header.stored.isEmpty() || !FitsPictureMemory(header.stored))
        return {};
    // (The segments before the frame, the Exif one among them, have arrived with the header.)
    const QImageIOHandler::Transformations orientation =
        JpegOrientation(QByteArrayView(file->data(), file->WaitBeyond(0)));
    const bool turned = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? header.stored.transposed() : header.stored;
    const QSize coverUpright = CoveringSize(upright, preview);
    const QSize cover = turned ? coverUpright.transposed() : coverUpright;
    auto application = std::make_shared<std::atomic<bool>>(QCoreApplication::instance() != nullptr);
    EarlyDecode early;
    try {
        early.m_pixels =
            std::async(std::launch::async, [file, cover, orientation, application] {
                JpegPixelsAhead::Decoded decoded{DecodeJpegPixels(*file, cover), QImage()};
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
    QByteArray bytes = m_file->bytes();
    if (bytes.isNull())
        return std::nullopt;
    return LoadPictureData(std::move(bytes), preview, ahead);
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
