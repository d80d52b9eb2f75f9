#include "platform/ui/Control.h"

#include <algorithm>

namespace varonel::ui {

Parent::Parent(Frame& container) : form(container.Owner()), frame(&container) {}

Control::Control(Parent parent) : Component(parent.form), container_(parent.frame) {
    if (container_)
        container_->children_.push_back(this);
}

Control::~Control() {
    if (container_) {
        auto& list = container_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Control::Attach(ControlPeer& peer) {
    peer_ = &peer;
    PlaceSelf();
}

void Control::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Place();
}

void Control::SetPixelSize(PixelSize size) {
    const Form& form = Owner();
    width_ = form.PixelsToTwips(size.Width);
    height_ = form.PixelsToTwips(size.Height);
    Place();
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    Place();
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    peer_->SetEnabled(enabled);
}

void Control::SetFocus() {
    peer_->SetFocus();
}

void Control::AcceptDrops() {
    peer_->AcceptDrops();
}

bool Control::Showing() const {
    return visible_ && (!container_ || container_->Showing());
}

void Control::Place() {
    PlaceSelf();
}

// Each edge is converted from the form's client area on, so that controls that meet in twips
// meet in pixels too.
void Control::PlaceSelf() {
    if (!peer_)
        return;
    int left = left_;
    int top = top_;
    for (const Frame* frame = container_; frame; frame = frame->container_) {
        left += frame->left_;
        top += frame->top_;
    }
    const Form& form = Owner();
    const int x = form.TwipsToPixels(left);
    const int y = form.TwipsToPixels(top);
    peer_->SetBounds(
        {x, y, form.TwipsToPixels(left + width_) - x, form.TwipsToPixels(top + height_) - y});
    peer_->SetVisible(Showing());
}

void Control::FilesDropped(const std::vector<std::wstring>& paths) {
    Owner().Deliver([this, &paths] { Invoke(OnDrop, paths); });
}

void Control::ReleaseNative() {
    if (peer_)
        peer_->Release();
}

Frame::Frame(Parent parent)
    : Control(parent), peer_(parent.form.App().Native().CreateControl(
                           PeerAccess::Of(parent.form), {.Kind = ControlKind::Frame}, *this)) {
    Attach(*peer_);
}

void Frame::Place() {
    Control::Place();
    const auto children = children_;
    for (Control* child : children)
        child->Place();
}

} // namespace varonel::ui
