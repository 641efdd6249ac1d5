#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace quorrel {

// Watches a print job on its queue after the window has handed it over, without holding the
// window: a timer asks the scheduler now and then how the job stands. When the scheduler
// stops, aborts or cancels the job, report() gets the message to show (the job's name, the
// queue and the scheduler's reason); the watch ends then, when the job is printed, when the
// scheduler no longer answers, and after a long while in any case.
class JobWatch : public QObject {
  public:
    JobWatch(int job, QString queue, std::function<void(const QString&)> report);

    bool watching() const { return m_timer.isActive(); }

  private:
    void Ask();

    int m_job;
    QString m_queue;
    std::function<void(const QString&)> m_report;
    QTimer m_timer;
    int m_asked = 0;
};

} // namespace quorrel
