#pragma once
#include "platform/Threads.h"

namespace varonel::win32 {

// Counts on a slim reader/writer lock and a condition variable, which wait in the process: an
// event or a semaphore (what the C++ runtime's own condition variable waits on here) is a round
// trip to the Wine server for every wait and every wake.
class Win32Threads final : public Threads {
public:
    std::unique_ptr<Progress> NewProgress() override;
};

} // namespace varonel::win32
