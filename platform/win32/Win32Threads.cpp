#include "platform/win32/Win32Threads.h"

#include <atomic>
#include <limits>
#include <windows.h>

namespace varonel::win32 {
namespace {

class Count final : public Progress {
public:
    void Raise(std::int64_t count) override {
        count_.store(count);
        // The waiter set its mark before it looked at the count: either it saw this count, or
        // its mark is seen here. The lock is had once it sleeps, so the wake reaches it.
        if (mark_.load() <= count) {
            ::AcquireSRWLockExclusive(&lock_);
            ::ReleaseSRWLockExclusive(&lock_);
            ::WakeConditionVariable(&reached_);
        }
    }

    std::int64_t WaitFor(std::int64_t mark) override {
        std::int64_t now = count_.load();
        if (now >= mark)
            return now;
        ::AcquireSRWLockExclusive(&lock_);
        mark_.store(mark);
        while ((now = count_.load()) < mark)
            ::SleepConditionVariableSRW(&reached_, &lock_, INFINITE, 0);
        mark_.store(NoMark);
        ::ReleaseSRWLockExclusive(&lock_);
        return now;
    }

private:
    static constexpr std::int64_t NoMark = std::numeric_limits<std::int64_t>::max();
    std::atomic<std::int64_t> count_{0};
    std::atomic<std::int64_t> mark_{NoMark};
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE reached_ = CONDITION_VARIABLE_INIT;
};

} // namespace

std::unique_ptr<Progress> Win32Threads::NewProgress() {
    return std::make_unique<Count>();
}

} // namespace varonel::win32
