/*
 * Keeps a test from hanging on a child process: one that outlasts its limit is killed, and the
 * wait after that is limited too.
 */
#include "support/bounded_wait.h"

namespace quorrel::test {

bool FinishWithin(QProcess& process, int limitMs) {
    if (process.state() == QProcess::NotRunning || process.waitForFinished(limitMs))
        return true;
    KillAndWait(process);
    return false;
}

void KillAndWait(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(KilledProcessLimitMs);
}

} // namespace quorrel::test
