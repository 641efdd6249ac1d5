#pragma once

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_file.h"

#include <QSize>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <optional>

namespace quorrel {

// A JPEG file's preview pixels decoded by libjpeg on a thread of its own while the program
// starts: the load that opens that file for that preview size takes them instead of decoding
// them itself, and the picture is the same as without them. Starting one touches no QObject and
// none of Qt's image plug-ins, so it may be done before the application object exists. Dropping
// an early decode waits for its thread.
class EarlyDecode {
  public:
    // None.
    EarlyDecode() = default;
    // Starts reading and decoding the file at path (a normal file of a native extension) for
    // preview size; none when it is no JPEG that libjpeg reads, too large a picture, or cannot
    // be read.
    static EarlyDecode Start(const QString& path, QSize preview);

    // The picture that the platform's loader makes of the file at path for preview size, from
    // the file's bytes as this decode read them and with its pixels; the loader's failure is
    // rethrown as it throws it. Nothing when this decode is of another file or size, when it
    // was asked for before, when the file gave fewer bytes than it had, or there is none: the
    // load then reads the file itself.
    std::optional<std::shared_ptr<Picture>> Take(const QString& path, QSize preview);

    // To be called once the application object exists: from then on the thread also brings the
    // pixels it decodes to the preview's size and turns them upright (Qt's smooth scaling runs on
    // Qt's thread pool, which the first thread to use Qt's threads would own, so this thread may
    // use it only once the application object's thread has). Set from the start when the
    // application object exists already.
    void ApplicationStarted();

    // True when a decode was started.
    bool started() const { return m_pixels.valid(); }
    // True while its thread still decodes.
    bool running() const;

    // For a look from outside: true once a load has taken the pixels decoded ahead. Shared
    // with the decode, so it can be read after the decode is gone.
    std::shared_ptr<const bool> taken() const { return m_taken; }

  private:
    class ArrivingFile;

    QString m_path;
    QSize m_preview;
    QSize m_cover;
    QImageIOHandler::Transformations m_orientation;
    bool m_asked = false;
    std::shared_ptr<ArrivingFile> m_file;
    std::shared_ptr<std::atomic<bool>> m_application;
    std::shared_future<JpegPixelsAhead::Decoded> m_pixels;
    std::shared_ptr<bool> m_taken = std::make_shared<bool>(false);
};

} // namespace quorrel
