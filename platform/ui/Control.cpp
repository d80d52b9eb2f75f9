/*
 * Holds a control's place in twips relative to its container and turns it into pixel bounds and
 * visibility for the native peer. Changes of place, size or visibility are stored first and then
 * go through Place, which derives both again from the stored fields and the chain of frames. A
 * frame passes Place on to the controls it holds, so they move and hide with it.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace varonel::ui {

Parent::Parent(Frame& container) : form(container.Owner()), frame(&container) {}

// The peer does not exist yet: ControlOf makes it after this constructor and then calls PlaceSelf,
// so nothing here may use Common().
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
    Common().SetEnabled(enabled);
}

void Control::SetFocus() {
    Common().SetFocus();
}

void Control::AcceptDrops() {
    Common().AcceptDrops();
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
    int left = left_;
    int top = top_;
    for (const Frame* frame = container_; frame; frame = frame->container_) {
        left += frame->left_;
        top += frame->top_;
    }
    const Form& form = Owner();
    // A control at left 150, 750 wide, in a frame at 300 spans 450 to 1200 twips; at 96 DPI the
    // edges are 30 and 80, so it is 50 pixels wide.
    const int x = form.TwipsToPixels(left);
    const int y = form.TwipsToPixels(top);
    ControlPeer& peer = Common();
    peer.SetBounds(
        {x, y, form.TwipsToPixels(left + width_) - x, form.TwipsToPixels(top + height_) - y});
    peer.SetVisible(Showing());
}

void Control::FilesDropped(const std::vector<std::wstring>& paths) {
    Owner().Deliver([this, &paths] { Invoke(OnDrop, paths); });
}

void Control::ReleaseNative() {
    Common().Release();
}

ControlPeer& PeerAccess::Of(Control& control) {
    return control.Common();
}

Frame::Frame(Parent parent) : ControlOf(parent, {.Kind = ControlKind::Frame}) {}

// Relayout needs no such pass to the children, since the form calls it on its components one by
// one.
void Frame::Place() {
    Control::Place();
    const auto children = children_;
    for (Control* child : children)
        child->Place();
}

} // namespace varonel::ui
