#pragma once
// The form's icon in the taskbar's notification area.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <string>

namespace varonel::ui {

class TrayIcon final : public Component, private TrayIconEvents {
public:
    explicit TrayIcon(Form& owner);

    // What the mouse did over the icon: a move, a button going down or up, a double click.
    std::function<void(TrayMouse event)> OnMouse;

    // Shows the form's icon with this tip; the system's answer. While it is shown the icon is
    // added again whenever the notification area is rebuilt (after the shell restarts), so a
    // refused add (no notification area yet at logon) is retried then. Adding a shown icon
    // does nothing.
    bool Add(std::wstring tip);
    // The system's answer; false when the icon was not shown. The form's unload removes a
    // shown icon too.
    bool Remove();

    bool Shown() const { return shown_; }
    const std::wstring& Tip() const { return tip_; }

private:
    friend struct PeerAccess;

    void Mouse(TrayMouse event) override;
    void AreaRecreated() override;
    void ReleaseNative() override;

    std::unique_ptr<TrayIconPeer> peer_;
    std::wstring tip_;
    bool shown_ = false;
};

} // namespace varonel::ui
