#pragma once
// What threads sharing one piece of work need of the system: a count that one of them raises as
// it gets on, and that the other waits on until it reaches a mark. A wait that the count has
// already passed costs nothing; a raise wakes the waiting thread only once its mark is reached.

#include <cstdint>
#include <memory>

namespace varonel {

// Raised by one thread, waited on by one other; it only rises.
class Progress {
public:
    virtual ~Progress() = default;
    // The count becomes `count`, never less than it was.
    virtual void Raise(std::int64_t count) = 0;
    // Returns the count once it is at least `mark`.
    virtual std::int64_t WaitFor(std::int64_t mark) = 0;
};

class Threads {
public:
    virtual ~Threads() = default;
    virtual std::unique_ptr<Progress> NewProgress() = 0;
};

} // namespace varonel
