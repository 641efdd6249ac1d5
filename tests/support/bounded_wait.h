#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace quorrel::test {

// How long a process that a test started may take to end once it has been killed. A limit on
// a hang, not a measure of speed.
inline constexpr int KilledProcessLimitMs = 10000;

// Waits at most limitMs for the process to end; one that has not ended by then is killed (and
// waited for, again within a limit). True when it ended by itself within the limit.
bool FinishWithin(QProcess& process, int limitMs);

// Kills the process, if it runs, and waits within a limit for it to end.
void KillAndWait(QProcess& process);

// Asks the condition again every few milliseconds until it holds, for at most limitMs; whether
// it came to hold.
template <typename Condition> bool WaitUntil(Condition condition, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace quorrel::test
