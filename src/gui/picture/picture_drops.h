#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace quorrel {

// Drop targets for picture files: every watched widget accepts whatever is dragged onto it,
// always as a copy, and, when files are dropped, hands the first of them on; any other drop
// changes nothing.
class PictureDropTarget : public QObject {
    Q_OBJECT
  public:
    // activate: brings the main window forward and gives it the focus; open: opens a file.
    PictureDropTarget(std::function<void()> activate, std::function<void(const QString&)> open,
                      QObject* parent = nullptr);

    // Makes the widget a drop target.
    void watch(QWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> m_activate;
    std::function<void(const QString&)> m_open;
};

// The first local file among the dropped data's URLs; empty when it carries none (text, a web
// address).
QString FirstDroppedFile(const QMimeData* data);

} // namespace quorrel
