/*
 * Asks a CUPS scheduler over IPP for the jobs of one queue and folds the flat attribute list of
 * the answer into one record per job. WaitForJobs repeats that query until no job is left in an
 * early state. Each query opens and closes its own connection, so nothing is kept between calls.
 */
#include "spooled_jobs.h"

#include <QThread>
#include <cups/cups.h>

#include <QElapsedTimer>

namespace quorrel::test {
namespace {

http_t* Connect(const QString& server) {
    const QStringList parts = server.split(u':');
    // Blocking, unencrypted, and given up after 30000 ms.
    return httpConnect2(parts.value(0).toUtf8().constData(), parts.value(1).toInt(), nullptr,
                        AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
}

} // namespace

QList<SpooledJob> SpooledJobs(const QString& server, const QString& queue) {
    QList<SpooledJob> result;
    http_t* http = Connect(server);
    if (!http)
        return result;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    // Without "all" the scheduler lists just the jobs not yet completed, and finished ones would
    // be missing.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // The job's owner sees its name; the scheduler hides it from others.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const wanted[] = {"job-id", "job-name", "copies", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                  wanted);
    // cupsDoRequest frees the request, so the response alone is left to delete.
    ipp_t* response = cupsDoRequest(http, request, "/");
    SpooledJob job;
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
         a = ippNextAttribute(response)) {
        const char* name = ippGetName(a);
        if (!name) { // the end of one job's group
            // The operation attributes come before the first job and carry no job-id; the id of 0
            // keeps them out of the result.
            if (job.id)
                result.append(job);
            job = {};
            continue;
        }
        const QByteArray n(name);
        if (n == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (n == "job-name")
            job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (n == "copies")
            job.copies = ippGetInteger(a, 0);
        else if (n == "job-state")
            job.state = ippGetInteger(a, 0);
    }
    // No separator follows the last group, so its job is added here.
    if (job.id)
        result.append(job);
    ippDelete(response);
    httpClose(http);
    std::sort(result.begin(), result.end(),
              [](const SpooledJob& a, const SpooledJob& b) { return a.id < b.id; });
    return result;
}

bool WaitForJobs(const QString& server, const QString& queue) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        const QList<SpooledJob> jobs = SpooledJobs(server, queue);
        // IPP states run 3 pending, 4 held, 5 processing, 6 stopped, 7 cancelled, 8 aborted, 9
        // completed, so cancelled and aborted jobs end the wait too. An empty list passes at once.
        if (std::all_of(jobs.begin(), jobs.end(),
                        [](const SpooledJob& j) { return j.state >= IPP_JSTATE_STOPPED; }))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace quorrel::test
