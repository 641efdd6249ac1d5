// Results made on several threads and taken in order on the caller's: every one once, in the
// order of their numbers, never more than the rooms allowed waiting, and a stop or a throw of
// the taker ends the work.
#include "platform/system/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorrel {
namespace {

// A thread's own count of the results it made, kept from one result to the next.
struct Made {
    int count = 0;
};

TEST(RunInOrder, TakesEveryResultInOrderWithAtMostHeldWaiting) {
    constexpr int Count = 300, Held = 3;
    std::atomic<int> waiting{0}, mostWaiting{0}, made{0};
    std::vector<int> taken;
    const bool done = RunInOrder<Made, int>(
        Count, Held,
        [&](int i, Made& state, int& result) {
            // Slow enough now and then that later results are made first.
            if (i % 7 == 0)
                std::this_thread::yield();
            result = i * 3 + 1;
            ++state.count;
            ++made;
            const int now = ++waiting;
            for (int most = mostWaiting;
                 now > most && !mostWaiting.compare_exchange_weak(most, now);)
                ;
        },
        [&](int i, int& result) {
            EXPECT_EQ(result, i * 3 + 1);
            taken.push_back(i);
            --waiting;
            return true;
        },
        4);
    EXPECT_TRUE(done);
    ASSERT_EQ(taken.size(), std::size_t(Count));
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(taken[std::size_t(i)], i);
    EXPECT_EQ(made, Count);
    EXPECT_LE(mostWaiting, Held);
}

TEST(RunInOrder, StopsAtTheFirstResultThatIsNotTaken) {
    std::atomic<int> made{0};
    int taken = 0;
    const bool done = RunInOrder<Made, int>(
        1000, 4, [&](int i, Made&, int& result) { result = i, ++made; },
        [&](int i, int&) {
            ++taken;
            return i < 9;
        },
        4);
    EXPECT_FALSE(done);
    EXPECT_EQ(taken, 10);
    // Beyond those taken, at most the rooms' worth were made.
    EXPECT_LE(made, 10 + 4);
}

TEST(RunInOrder, ThrowsWhatTheTakerThrowsOnceTheThreadsHaveStopped) {
    std::atomic<int> made{0};
    const auto run = [&made] {
        return RunInOrder<Made, int>(
            1000, 2, [&made](int, Made&, int&) { ++made; },
            [](int i, int&) {
                if (i == 5)
                    throw std::runtime_error("full");
                return true;
            },
            3);
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_LE(made, 6 + 2);
}

TEST(RunInOrder, WithOneWorkerMakesAndTakesInTurn) {
    std::vector<int> order;
    const bool done = RunInOrder<Made, int>(
        5, 1, [&](int i, Made&, int& result) { order.push_back(result = i); },
        [&](int i, int& result) {
            order.push_back(-1 - result);
            return result == i;
        },
        1);
    EXPECT_TRUE(done);
    EXPECT_EQ(order, (std::vector<int>{0, -1, 1, -2, 2, -3, 3, -4, 4, -5}));
}

} // namespace
} // namespace quorrel
