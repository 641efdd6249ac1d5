// What the kernel says of a process's memory, for tests that bound it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace quorrel::test {

// A value in KiB from /proc/<pid>/status ("VmRSS", "VmHWM"), as bytes; -1 when not there.
// pid is a process number or "self".
inline std::int64_t StatusBytes(const std::string& pid, const char* field) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0 && line[std::strlen(field)] == ':')
            return std::strtoll(line.c_str() + std::strlen(field) + 1, nullptr, 10) * 1024;
    return -1;
}

// Sets this process's peak resident size (VmHWM) back to what it holds now; false when the
// kernel does not let it.
inline bool ResetPeak() {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.close();
    return !reset.fail();
}

} // namespace quorrel::test
