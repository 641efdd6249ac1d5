#pragma once

#include "platform/pictures/picture.h"

#include <QSize>
#include <QString>
#include <future>
#include <memory>
#include <optional>

namespace quorrel {

// A picture file decoded by the platform's loader on a thread of its own, at the preview size
// given, while the program builds its window: the load that opens that file at that size takes
// the result instead of decoding it again. Dropping an early decode waits for its thread.
class EarlyDecode {
  public:
    // None.
    EarlyDecode() = default;
    // Starts decoding the file at path (a normal file of a native extension) at preview size.
    static EarlyDecode Start(const QString& path, QSize preview);

    // The result for the file at path at preview size, once it is ready: the picture, or the
    // failure rethrown as the platform's loader throws it. Nothing when this decode is of another
    // file or size (it is not waited for then), when it was asked for before, or there is none.
    std::optional<std::shared_ptr<Picture>> Take(const QString& path, QSize preview);

    // True while its thread still decodes.
    bool running() const;

    // The result as it will be taken (for a look at which picture a load then shows); invalid
    // for none.
    std::shared_future<std::shared_ptr<Picture>> result() const { return m_result; }

  private:
    QString m_path;
    QSize m_preview;
    bool m_asked = false;
    std::shared_future<std::shared_ptr<Picture>> m_result;
};

} // namespace quorrel
