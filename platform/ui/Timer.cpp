#include "platform/ui/Timer.h"

#include <algorithm>

namespace varonel::ui {

Timer::Timer(Form& owner, int interval)
    : Component(owner), peer_(owner.App().Native().CreateTimer(PeerAccess::Of(owner), *this)) {
    SetInterval(interval);
}

void Timer::SetInterval(int milliseconds) {
    interval_ = std::max(milliseconds, 0);
    peer_->SetInterval(interval_);
}

TimerPeer& PeerAccess::Of(Timer& timer) {
    return *timer.peer_;
}

void Timer::Tick() {
    // A tick already queued when the timer was stopped is no tick.
    if (interval_ == 0)
        return;
    Owner().Deliver([this] { Invoke(OnTick); });
}

} // namespace varonel::ui
