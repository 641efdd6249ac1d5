#pragma once

#include <QProcess>

namespace quorrel::test {

// How long a process that a test started may take to end once it has been killed. A limit on
// a hang, not a measure of speed.
inline constexpr int KilledProcessLimitMs = 10000;

// Waits at most limitMs for the process to end; one that has not ended by then is killed (and
// waited for, again within a limit). True when it ended by itself within the limit.
bool FinishWithin(QProcess& process, int limitMs);

// Kills the process, if it runs, and waits within a limit for it to end.
void KillAndWait(QProcess& process);

} // namespace quorrel::test
