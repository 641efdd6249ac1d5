#pragma once

#include <QString>

namespace quorrel::test {

// A job as the scheduler keeps it, from its IPP attributes.
struct SpooledJob {
    int id = 0;
    QString name;
    int copies = 0;
    int state = 0; // IPP job-state: 9 completed
};

// The jobs of a queue on the scheduler at server ("host:port"), oldest first.
QList<SpooledJob> SpooledJobs(const QString& server, const QString& queue);

// Waits until no job of the queue is pending or processing any more, for at most two minutes.
bool WaitForJobs(const QString& server, const QString& queue);

} // namespace quorrel::test
