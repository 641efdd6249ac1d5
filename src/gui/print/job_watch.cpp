/*
 * Polls the state of one print job from a timer and reports a failure at most once.
 */
#include "print/job_watch.h"

#include "printing/job_status.h"

namespace quorrel {
namespace {

// A question every second, for at most an hour.
constexpr int AskEveryMs = 1000;
constexpr int MostQuestions = 3600;

} // namespace

JobWatch::JobWatch(int job, QString queue, std::function<void(const QString&)> report)
    : m_job(job), m_queue(std::move(queue)), m_report(std::move(report)) {
    m_timer.setInterval(AskEveryMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Ask(); });
    m_timer.start();
}

void JobWatch::Ask() {
    const JobStatus status = AskJobStatus(m_job);
    // Only waiting answers count; the 3600th ends the watch without a report.
    if (status.state == JobStatus::State::Waiting && ++m_asked < MostQuestions)
        return;
    // Stopped before reporting, because a message box runs an event loop in which the timer would
    // fire again.
    m_timer.stop();
    if (status.state == JobStatus::State::Failed)
        m_report(JobFailureText(status, m_queue));
}

} // namespace quorrel
