#pragma once
// Counts between threads on the standard library's mutex and condition variable, which wait in
// the process on Linux: the native build's.

#include "platform/Threads.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace varonel {

class MemoryThreads final : public Threads {
public:
    std::unique_ptr<Progress> NewProgress() override { return std::make_unique<Count>(); }

private:
    class Count final : public Progress {
    public:
        void Raise(std::int64_t count) override {
            count_.store(count);
            // The waiter set its mark before it looked at the count: either it saw this count,
            // or its mark is seen here. The lock is taken once it sleeps, so the wake reaches it.
            if (mark_.load() <= count) {
                { const std::lock_guard held(lock_); }
                reached_.notify_one();
            }
        }
        std::int64_t WaitFor(std::int64_t mark) override {
            std::int64_t now = count_.load();
            if (now >= mark)
                return now;
            std::unique_lock held(lock_);
            mark_.store(mark);
            while ((now = count_.load()) < mark)
                reached_.wait(held);
            mark_.store(NoMark);
            return now;
        }

    private:
        static constexpr std::int64_t NoMark = std::numeric_limits<std::int64_t>::max();
        std::atomic<std::int64_t> count_{0};
        std::atomic<std::int64_t> mark_{NoMark};
        std::mutex lock_;
        std::condition_variable reached_;
    };
};

} // namespace varonel
