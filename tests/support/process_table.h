#pragma once

#include <QString>
#include <sys/types.h>
#include <vector>

namespace quorrel::test {

// Whether the process lives: it exists and has not ended (an ended process that waits to be
// collected runs nothing and holds nothing open).
bool ProcessLives(pid_t pid);

// The living processes of a process group.
std::vector<pid_t> LivingGroupMembers(pid_t group);

// The living processes whose executable is the given file (the processes it started and
// those started from them by fork alone among them).
std::vector<pid_t> LivingProcessesOf(const QString& executable);

// The process numbers written in a file, separated by spaces (as the forking test plug-ins
// write theirs and their child's); none when it cannot be read.
std::vector<pid_t> NumbersIn(const QString& file);

// Waits at most limitMs until no process of the list lives; true when none does.
bool AllEndWithin(const std::vector<pid_t>& pids, int limitMs);

} // namespace quorrel::test
