/*
 * Keeps the wanted state of the icon in shown_ and tip_, from which it is added again when the
 * notification area is rebuilt.
 */
#include "platform/ui/TrayIcon.h"

namespace varonel::ui {

TrayIcon::TrayIcon(Form& owner)
    : Component(owner), peer_(owner.App().Native().CreateTrayIcon(PeerAccess::Of(owner), *this)) {}

bool TrayIcon::Add(std::wstring tip) {
    if (shown_)
        return true;
    tip_ = std::move(tip);
    // Set before the peer answers and kept on failure, so AreaRecreated retries a refused add.
    shown_ = true;
    return peer_->Add(tip_);
}

bool TrayIcon::Remove() {
    if (!shown_)
        return false;
    shown_ = false;
    return peer_->Remove();
}

void TrayIcon::ReleaseNative() {
    // Takes a shown icon away while the peer can still do it.
    Remove();
    peer_->Release();
}

void TrayIcon::Mouse(TrayMouse event) {
    Owner().Deliver([this, event] { Invoke(OnMouse, event); });
}

TrayIconPeer& PeerAccess::Of(TrayIcon& tray) {
    return *tray.peer_;
}

void TrayIcon::AreaRecreated() {
    if (shown_)
        peer_->Add(tip_);
}

} // namespace varonel::ui
