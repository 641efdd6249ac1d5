#pragma once

#include <QString>
#include <cups/cups.h>

namespace quorrel {

// How long the program waits for the print scheduler to answer one question before it counts
// the scheduler as unreachable.
inline constexpr int SchedulerTimeLimitMs = 3000;

// A connection of its own to the CUPS scheduler that libcups is set to (CUPS_SERVER,
// cupsSetServer), on which no question waits longer than the time limit: a scheduler that does
// not answer in time (stopped, hung) fails the question instead of holding the program.
class SchedulerConnection {
  public:
    explicit SchedulerConnection(int timeLimitMs = SchedulerTimeLimitMs);
    ~SchedulerConnection();
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    http_t* http() const { return m_http; }
    // Sends the request, which it takes over, and returns the answer (to be freed with
    // ippDelete); nullptr when there is none in time or no connection.
    ipp_t* Ask(ipp_t* request, const char* resource = "/");
    // Copies a file of the scheduler (such as "/printers/NAME.ppd") into fd; false when it
    // fails or does not come in time.
    bool Fetch(const QByteArray& resource, int fd);
    // True when a question went unanswered: no connection, or no answer within the limit.
    bool unreachable() const { return m_unreachable; }
    // What went wrong, for a message: no scheduler to connect to, or none that answered in
    // time; empty while nothing has.
    QString problem() const;

  private:
    static int StopWaiting(http_t* http, void* connection);

    http_t* m_http = nullptr;
    bool m_unreachable = false;
    bool m_connected = false;
};

// Adds the queue's printer-uri to a request.
void AddPrinterUri(ipp_t* request, const QString& queue);

// The text of an IPP attribute of an answer; empty when it is not there.
QString IppText(ipp_t* answer, const char* name);

} // namespace quorrel
