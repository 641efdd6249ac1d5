/*
 * Answers which processes live by reading /proc afresh on each call, so a result is a snapshot
 * that may be out of date once returned. The searches by group and by executable list the numeric
 * entries of /proc and then read each one's state, so a process that ends in between drops out.
 * States Z (zombie) and X (dead) count as ended throughout.
 */
#include "support/process_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quorrel::test {
namespace {

// The state letter and the process group of /proc/<pid>/stat; false when it is gone.
bool ReadStat(pid_t pid, char& state, pid_t& group) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "pid (command) state ppid pgrp ...": the command may hold spaces and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    // The state starts two characters after the last parenthesis: "7 (a) b) S 1 7" splits into S,
    // 1, 7, so index 2 is the group.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 3 || fields[0].isEmpty())
        return false;
    state = fields[0][0];
    group = static_cast<pid_t>(fields[2].toLong());
    return true;
}

std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const long pid = name.toLong(&number);
        if (number)
            pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

} // namespace

bool ProcessLives(pid_t pid) {
    char state = 0;
    pid_t group = 0;
    return ReadStat(pid, state, group) && state != 'Z' && state != 'X';
}

std::vector<pid_t> LivingGroupMembers(pid_t group) {
    std::vector<pid_t> members;
    for (pid_t pid : AllProcesses()) {
        char state = 0;
        pid_t its = 0;
        if (ReadStat(pid, state, its) && its == group && state != 'Z' && state != 'X')
            members.push_back(pid);
    }
    return members;
}

std::vector<pid_t> LivingProcessesOf(const QString& executable) {
    // The kernel's exe link names the resolved file, so links in the given path are resolved
    // before comparing.
    const QString wanted = QFileInfo(executable).canonicalFilePath();
    std::vector<pid_t> found;
    for (pid_t pid : AllProcesses())
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == wanted &&
            ProcessLives(pid))
            found.push_back(pid);
    return found;
}

// Words that are not numbers convert to 0 and are dropped along with zero and negative ones.
std::vector<pid_t> NumbersIn(const QString& file) {
    QFile in(file);
    std::vector<pid_t> pids;
    if (in.open(QIODevice::ReadOnly))
        for (const QByteArray& word : in.readAll().simplified().split(' '))
            if (const long pid = word.toLong(); pid > 0)
                pids.push_back(static_cast<pid_t>(pid));
    return pids;
}

bool AllEndWithin(const std::vector<pid_t>& pids, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Checked before the clock, so an empty list succeeds at once and a limit of 0 still gets
        // one look.
        if (std::none_of(pids.begin(), pids.end(), ProcessLives))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace quorrel::test
