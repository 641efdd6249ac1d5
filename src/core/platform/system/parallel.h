#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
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
    const auto withoutState = [&job](int i, None&) { job(i); };
    RunParallelWithState<None>(count, withoutState, workers);
}

// Makes a result for every i in [0, count) on up to workers threads (Workers() when 0) with
// make(i, state, result), and hands each one to take(i, result) on this thread in the order
// of i, as soon as it and every one before it are made, while later ones are being made. At
// most `held` results (1 or more) are made and not yet taken at a time: each one's room is
// reused for the result `held` places later, and each thread has a State of its own that its
// jobs fill and reuse (both made with their default constructors). take answering false stops
// the work: nothing more is made or taken, and the answer is false. With no other thread to be
// had, this one makes and takes each result in turn. make must not throw; what take throws is
// thrown on once the other threads have stopped.
template <typename State, typename Result, typename Make, typename Take>
bool RunInOrder(int count, int held, const Make& make, const Take& take, unsigned workers = 0) {
    held = std::max(held, 1);
    std::vector<Result> results(static_cast<std::size_t>(held));
    std::vector<char> made(static_cast<std::size_t>(held), 0);
    std::mutex mutex;
    std::condition_variable madeOne, takenOne;
    int next = 0, taken = 0;
    bool stop = false;
    auto work = [&] {
        State state{};
        for (;;) {
            int i = 0;
            {
                std::unique_lock lock(mutex);
                takenOne.wait(lock, [&] { return stop || next >= count || next < taken + held; });
                if (stop || next >= count)
                    return;
                i = next++;
            }
            make(i, state, results[std::size_t(i % held)]);
            {
                const std::lock_guard lock(mutex);
                made[std::size_t(i % held)] = 1;
            }
            madeOne.notify_one();
        }
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min<int>(static_cast<int>(workers ? workers : Workers()), count);
    for (int t = 0; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (helpers.empty()) {
        State state{};
        for (int i = 0; i < count; ++i) {
            make(i, state, results[0]);
            if (!take(i, results[0]))
                return false;
        }
        return true;
    }
    bool going = true;
    std::exception_ptr failure;
    for (int i = 0; i < count && going; ++i) {
        Result& result = results[std::size_t(i % held)];
        {
            std::unique_lock lock(mutex);
            madeOne.wait(lock, [&] { return made[std::size_t(i % held)] != 0; });
        }
        try {
            going = take(i, result);
        } catch (...) {
            // What take throws comes out of here once the other threads have stopped.
            failure = std::current_exception();
            going = false;
        }
        {
            const std::lock_guard lock(mutex);
            made[std::size_t(i % held)] = 0;
            taken = i + 1;
            stop = !going;
        }
        takenOne.notify_all();
    }
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    return going;
}

} // namespace quorrel
