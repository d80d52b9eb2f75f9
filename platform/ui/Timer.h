#pragma once
// A timer of a form: ticks every Interval milliseconds while the form is loaded.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

namespace varonel::ui {

class Timer final : public Component, private TimerEvents {
public:
    // `interval` is the designed one: the timer runs from the moment the form loads.
    explicit Timer(Form& owner, int interval = 0);

    std::function<void()> OnTick;

    int Interval() const { return interval_; }
    // Counts afresh from now; 0 (or less) stops the timer.
    void SetInterval(int milliseconds);

private:
    friend struct PeerAccess;

    void Tick() override;
    void ReleaseNative() override { peer_->Release(); }

    std::unique_ptr<TimerPeer> peer_;
    int interval_ = 0;
};

} // namespace varonel::ui
