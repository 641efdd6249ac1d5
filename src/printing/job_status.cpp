/*
 * Turns the scheduler's answer about one job number into a JobStatus, either once or in a polling
 * loop. Each question opens a connection of its own, so the rounds of the loop share only the
 * deadline. Without an answer the state stays Unknown and only the problem text is filled; with
 * one, the name and reason are there for the failure message.
 */
#include "printing/job_status.h"

#include "cups_library.h"
#include "printing/scheduler_connection.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

namespace quorrel {
namespace {

// How often a job is asked after while it waits.
constexpr int PollMs = 250;

QString Reasons(ipp_t* answer) {
    ipp_attribute_t* attribute =
        Cups().ippFindAttribute(answer, "job-state-reasons", IPP_TAG_KEYWORD);
    QStringList reasons;
    for (int i = 0; attribute && i < Cups().ippGetCount(attribute); ++i)
        if (const char* reason = Cups().ippGetString(attribute, i, nullptr);
            reason && qstrcmp(reason, "none") != 0)
            reasons.append(QString::fromUtf8(reason));
    return reasons.join(QStringLiteral(", "));
}

} // namespace

JobStatus AskJobStatus(int job) {
    JobStatus status;
    SchedulerConnection scheduler;
    ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    Cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                           ("/jobs/" + QByteArray::number(job)).constData());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    // The job's owner may see its name; the scheduler keeps it from others.
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        Cups().cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-name",
                                         "job-printer-state-message", "job-state-message"};
    Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         sizeof wanted / sizeof wanted[0], nullptr, wanted);
    // Ask takes the request over, so only the answer is freed here.
    ipp_t* answer = scheduler.Ask(request);
    if (!answer) {
        status.problem = scheduler.problem();
        return status;
    }
    status.name = IppText(answer, "job-name");
    const QString message = IppText(answer, "job-printer-state-message");
    const QString stateMessage = IppText(answer, "job-state-message");
    const QString reasons = Reasons(answer);
    // The printer's message comes first, then the job's, then the bare keywords. Keywords "a, b"
    // are added in brackets only behind a printer's message M: "M（a, b）".
    status.reason = !message.isEmpty() ? message : !stateMessage.isEmpty() ? stateMessage : reasons;
    if (!message.isEmpty() && !reasons.isEmpty())
        status.reason += QStringLiteral("（") + reasons + QStringLiteral("）");
    // An answer without a job-state leaves Unknown with an empty problem, unlike no answer at all.
    if (ipp_attribute_t* state = Cups().ippFindAttribute(answer, "job-state", IPP_TAG_ENUM)) {
        switch (Cups().ippGetInteger(state, 0)) {
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_PROCESSING:
            status.state = JobStatus::State::Waiting;
            break;
        case IPP_JSTATE_COMPLETED:
            status.state = JobStatus::State::Completed;
            break;
        default: // stopped, canceled, aborted
            status.state = JobStatus::State::Failed;
        }
    }
    Cups().ippDelete(answer);
    return status;
}

JobStatus WaitForJobToLeave(int job, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        JobStatus status = AskJobStatus(job);
        // Unknown ends the wait too, so a silent scheduler is not asked again. The deadline is
        // tested after asking: a waitMs of 0 still asks once.
        if (status.state != JobStatus::State::Waiting || deadline.hasExpired())
            return status;
        // With 100 ms left it sleeps 100, not 250, then asks a last time.
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(PollMs, deadline.remainingTime())));
    }
}

QString JobFailureText(const JobStatus& status, const QString& queue) {
    // One arg call fills all three places together, so a "%2" within a job's name stays as it is.
    return QStringLiteral("印刷ジョブ「%1」はプリンタ「%2」で止まりました：%3")
        .arg(status.name, queue,
             status.reason.isEmpty() ? QStringLiteral("理由は知らされていません") : status.reason);
}

} // namespace quorrel
