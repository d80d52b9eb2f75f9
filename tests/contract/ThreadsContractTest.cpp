// The counts by which two threads share a piece of work, checked against the platform's own.
#include "contract/PlatformFixture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace varonel::testing {
namespace {

// Work handed back and forth many times, each side waiting for the other at every step: every
// wait ends once its mark is reached and not before, and what one thread wrote before it raised
// the count is what the other reads once its wait ends.
TEST(ThreadsContract, CountsHandWorkBetweenTwoThreads) {
    const std::unique_ptr<PlatformFixture> fixture = MakePlatformFixture();
    Platform os = fixture->Services();
    constexpr int Steps = 2000;
    const auto there = os.threads.NewProgress();
    const auto back = os.threads.NewProgress();
    ASSERT_TRUE(there && back);
    std::vector<int> handed(Steps + 1, 0);
    std::int64_t echoed = 0; // the other thread's sum of what it was handed
    std::thread other([&] {
        for (int i = 1; i <= Steps; ++i) {
            const std::int64_t reached = there->WaitFor(i);
            if (reached < i)
                return;
            echoed += handed[static_cast<std::size_t>(i)];
            back->Raise(i);
        }
    });
    std::int64_t sum = 0;
    bool early = false;
    for (int i = 1; i <= Steps; ++i) {
        handed[static_cast<std::size_t>(i)] = 3 * i + 1;
        sum += 3 * i + 1;
        there->Raise(i);
        early = early || back->WaitFor(i) < i;
    }
    other.join();
    EXPECT_FALSE(early);
    EXPECT_EQ(echoed, sum);

    // A raise short of the mark leaves the waiter waiting; the one that reaches it ends the wait.
    const auto count = os.threads.NewProgress();
    std::int64_t seen = 0;
    std::thread waiter([&] { seen = count->WaitFor(10); });
    for (int i = 1; i <= 12; ++i)
        count->Raise(i);
    waiter.join();
    EXPECT_GE(seen, 10);
    EXPECT_EQ(count->WaitFor(5), 12) << "a mark already passed waits for nothing";
}

} // namespace
} // namespace varonel::testing
