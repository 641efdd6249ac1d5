#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>

class QProgressDialog;
class QWidget;

namespace quorrel {

// The wait on a picture's plug-in, from the window: the wait cursor from the start, and once
// the load has taken longer than stopOffer a small modal dialog whose button (or Esc) stops it.
// KeepWaiting() is what the plug-in host calls ask while the host works.
class PluginLoadWait {
  public:
    PluginLoadWait(QWidget* window, std::chrono::milliseconds stopOffer);
    ~PluginLoadWait();
    PluginLoadWait(const PluginLoadWait&) = delete;
    PluginLoadWait& operator=(const PluginLoadWait&) = delete;

    // False once the user has asked to stop the load.
    bool KeepWaiting();
    bool stopped() const { return m_stopped; }

  private:
    QWidget* m_window;
    std::chrono::milliseconds m_stopOffer;
    QElapsedTimer m_elapsed;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopped = false;
};

} // namespace quorrel
