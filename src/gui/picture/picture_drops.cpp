#include "picture/picture_drops.h"

#include "platform/system/file_system.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace quorrel {
namespace {

// Every drag is welcome, and always as a copy, whatever the source proposed: a file manager
// that is told "moved" may delete the user's picture.
void AcceptAsCopy(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

PictureDropTarget::PictureDropTarget(std::function<void()> activate,
                                     std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), m_activate(std::move(activate)), m_open(std::move(open)) {}

void PictureDropTarget::watch(QWidget* target) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool PictureDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // What a drag carries is looked at only when it is dropped.
        AcceptAsCopy(static_cast<QDropEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        AcceptAsCopy(drop);
        m_activate();
        const QString file = FirstDroppedFile(drop->mimeData());
        if (!file.isEmpty())
            m_open(file);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

QString FirstDroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // The path's bytes as the file manager wrote them, percent-encoded: QUrl keeps bytes
        // that are no UTF-8 encoded, where toLocalFile() would replace them.
        if (url.host().isEmpty())
            return FileNameFromBytes(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        return url.toLocalFile();
    }
    return QString();
}

} // namespace quorrel
