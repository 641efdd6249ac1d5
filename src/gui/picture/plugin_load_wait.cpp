#include "picture/plugin_load_wait.h"

#include "app/program_names.h"

#include <QApplication>
#include <QProgressDialog>

namespace quorrel {

PluginLoadWait::PluginLoadWait(QWidget* window, std::chrono::milliseconds stopOffer)
    : m_window(window), m_stopOffer(stopOffer) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_elapsed.start();
}

PluginLoadWait::~PluginLoadWait() {
    delete m_dialog;
    QApplication::restoreOverrideCursor();
}

bool PluginLoadWait::KeepWaiting() {
    if (m_stopped)
        return false;
    if (m_elapsed.elapsed() < m_stopOffer.count())
        return true;
    if (!m_dialog) {
        // Modal, so that nothing else of the window can be used while the load goes on.
        m_dialog = new QProgressDialog(QStringLiteral("画像を読み込んでいます。"),
                                       QStringLiteral("中止"), 0, 0, m_window);
        m_dialog->setWindowTitle(ProgramCaption());
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        // Its button, Esc and closing it all stop the load.
        QObject::connect(m_dialog, &QProgressDialog::canceled, [this] { m_stopped = true; });
        QObject::connect(m_dialog, &QDialog::rejected, [this] { m_stopped = true; });
        m_dialog->show();
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    // Only what the dialog needs: no socket notifier runs, so neither a signal's request to
    // end the program nor anything else reaches the window in the middle of the load.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return !m_stopped;
}

} // namespace quorrel
