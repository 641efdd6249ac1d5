/*
 * Wraps one HTTP connection to the CUPS scheduler and puts a time limit on its waits. When
 * connecting fails or a wait runs out, m_unreachable is set and stays set, so later Ask and Fetch
 * calls return at once. problem() turns that state into a message for the user. The two free
 * functions address a request to a queue and read a text out of an answer.
 */
#include "printing/scheduler_connection.h"

#include "cups_library.h"

namespace quorrel {

SchedulerConnection::SchedulerConnection(int timeLimitMs) {
    // Stays 0, so the connection attempt ends by success, failure or the time limit.
    int cancel = 0;
    m_http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC,
                                 Cups().cupsEncryption(), 1, timeLimitMs, &cancel);
    if (!m_http) {
        m_unreachable = true;
        return;
    }
    // Lets problem() tell a connection that was never made from one that stopped answering.
    m_connected = true;
    // Every wait for the scheduler ends after the limit: the callback gives up at once.
    Cups().httpSetTimeout(m_http, timeLimitMs / 1000.0, &SchedulerConnection::StopWaiting, this);
}

SchedulerConnection::~SchedulerConnection() {
    if (m_http)
        Cups().httpClose(m_http);
}

int SchedulerConnection::StopWaiting(http_t*, void* connection) {
    static_cast<SchedulerConnection*>(connection)->m_unreachable = true;
    return 0;
}

ipp_t* SchedulerConnection::Ask(ipp_t* request, const char* resource) {
    // The request is used up on both paths, deleted here or freed by cupsDoRequest, so callers
    // must not delete it.
    if (!m_http || m_unreachable) {
        Cups().ippDelete(request);
        return nullptr;
    }
    ipp_t* answer = Cups().cupsDoRequest(m_http, request, resource);
    // A null answer alone does not mean unreachable: the connection must report an error too. The
    // "or" keeps a flag that StopWaiting set during the request.
    if (!answer && Cups().cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
        m_unreachable = m_unreachable || Cups().httpError(m_http) != 0;
    return answer;
}

bool SchedulerConnection::Fetch(const QByteArray& resource, int fd) {
    if (!m_http || m_unreachable)
        return false;
    // Any status but OK is a plain failure; it does not by itself mark the scheduler unreachable.
    return Cups().cupsGetFd(m_http, resource.constData(), fd) == HTTP_STATUS_OK;
}

QString SchedulerConnection::problem() const {
    if (!m_unreachable)
        return {};
    // Asked first, because without the library the connection texts below would mislead.
    if (const QString missing = CupsLoadProblem(); !missing.isEmpty())
        return QStringLiteral("印刷スケジューラ（CUPS）に接続できません：%1").arg(missing);
    if (!m_connected)
        return QStringLiteral("印刷スケジューラ（CUPS、%1）に接続できません。")
            .arg(QString::fromUtf8(Cups().cupsServer()));
    return QStringLiteral("印刷スケジューラ（CUPS、%1）が %2 秒のうちに応答しません。")
        .arg(QString::fromUtf8(Cups().cupsServer()))
        .arg(SchedulerTimeLimitMs / 1000);
}

void AddPrinterUri(ipp_t* request, const QString& queue) {
    char uri[HTTP_MAX_URI];
    // Assembled rather than joined by hand, so that special characters in the queue name are
    // escaped: a blank becomes %20.
    Cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                           ("/printers/" + queue.toUtf8()).constData());
    Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
}

QString IppText(ipp_t* answer, const char* name) {
    // The zero tag matches a value of whatever type, so URIs and plain texts are read alike.
    ipp_attribute_t* attribute = Cups().ippFindAttribute(answer, name, IPP_TAG_ZERO);
    const char* text = attribute ? Cups().ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace quorrel
