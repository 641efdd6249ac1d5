#include "picture/picture_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace quorrel {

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
        // Every drag is welcome; what it carries is looked at only when it is dropped.
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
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
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace quorrel
