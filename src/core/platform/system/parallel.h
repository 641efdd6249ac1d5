#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// Work spread over several threads: a picture's rows over the machine's cores, or the
// catalogue's plug-in hosts, which mostly wait.
namespace quorrel {

// The most threads one piece of work uses: the cores this process may run on, at most 8.
inline unsigned Workers() {
    static const unsigned workers = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                              ? CPU_COUNT(&allowed)
                              : static_cast<int>(std::thread::hardware_concurrency());
        return static_cast<unsigned>(std::clamp(cores, 1, 8));
    }();
    return workers;
}

// Runs job(i, state) once for every i in [0, count) on up to workers threads (Workers() when
// 0), this one included, and returns when all are done; on this thread alone when no other can
// be started. Each thread has a State of its own, made with its default constructor, which
// every job it runs is given (room a job fills and the next one on the same thread uses again).
// The jobs must not throw.
template <typename State, typename Job>
void RunParallelWithState(int count, const Job& job, unsigned workers = 0) {
    std::atomic<int> next{0};
    auto work = [&] {
        State state{};
        for (int i = next++; i < count; i = next++)
            job(i, state);
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min<int>(static_cast<int>(workers ? workers : Workers()), count) - 1;
    for (int t = 0; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

// Runs job(i) once for every i in [0, count), as RunParallelWithState without a state.
template <typename Job> void RunParallel(int count, const Job& job, unsigned workers = 0) {
    struct None {};
    RunParallelWithState<None>(
        count, [&job](int i, None&) { job(i); }, workers);
}

} // namespace quorrel
