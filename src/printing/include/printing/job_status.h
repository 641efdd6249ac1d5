#pragma once

#include <QString>

namespace quorrel {

// Where a print job stands on the scheduler, as the program reports it.
struct JobStatus {
    enum class State {
        Unknown,   // no answer (see problem), or no such job
        Waiting,   // pending, held or being processed
        Completed, // printed
        Failed,    // stopped, aborted or cancelled
    };
    State state = State::Unknown;
    QString name;    // the job's name
    QString reason;  // the scheduler's reason for the state, as it gives it
    QString problem; // why the scheduler gave no answer
};

// Asks the scheduler once, within the time limit, how a job stands.
JobStatus AskJobStatus(int job);

// Asks until the job has left the queue (completed or failed) or waitMs have passed, a few
// times a second; the last answer.
JobStatus WaitForJobToLeave(int job, int waitMs);

// The scheduler's reason of a failed job and its name, for a message: "印刷ジョブ「name」は
// プリンタ「queue」で止まりました：reason".
QString JobFailureText(const JobStatus& status, const QString& queue);

} // namespace quorrel
