#pragma once
// What every control of a form has: a place in twips inside its container (the form's client
// area or a frame), visibility, the enabled state, the focus and file drops. Frames are the
// containers; a control inside one moves and hides with it. Each kind of control is a
// ControlOf its kind of peer, which it owns.

#include "platform/ui/Form.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace varonel::ui {

class Frame;

// Where a control goes: `Label name(form)` on the form, `Label name(frame)` inside a frame.
struct Parent {
    Parent(Form& owner) : form(owner) {}
    Parent(Frame& container);

    Form& form;
    Frame* frame = nullptr;
};

class Control : public Component, protected ControlEvents {
public:
    // Files dropped on the control; needs AcceptDrops. A control that accepts drops and has
    // no handler takes them and does nothing.
    DropHandler OnDrop;

    // Twips, relative to the container's top left corner.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void SetLeft(int left) { Move(left, top_, width_, height_); }
    void SetTop(int top) { Move(left_, top, width_, height_); }
    void SetWidth(int width) { Move(left_, top_, width, height_); }
    void SetHeight(int height) { Move(left_, top_, width_, height); }

    // A control is visible by default; it shows on screen while it and every frame around it
    // are visible.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void SetFocus();
    void AcceptDrops();

    Frame* Container() const { return container_; }

protected:
    explicit Control(Parent parent);
    ~Control() override;

    // The part of the peer that every kind has; the peer is the derived ControlOf's.
    virtual ControlPeer& Common() const = 0;
    // The size follows the content (auto-sizing labels, picture boxes): set in pixels.
    void SetPixelSize(PixelSize size);
    // Places this control (and what a frame holds) on screen again.
    virtual void Place();
    // Puts this control's own peer where the control is.
    void PlaceSelf();
    bool Showing() const;

private:
    friend class Frame;
    friend struct PeerAccess;

    void FilesDropped(const std::vector<std::wstring>& paths) override;
    void ReleaseNative() override;
    void Relayout() override { PlaceSelf(); }

    Frame* container_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

// A control whose native half is a `Peer`: ControlPeer for the kinds that need nothing more,
// or the peer interface of its kind. It makes its peer with the control and owns it; the peer
// is placed at once, so a control made inside a hidden frame never shows.
template <typename Peer>
class ControlOf : public Control {
protected:
    ControlOf(Parent parent, const ControlDesign& design)
        : Control(parent), peer_(Make(parent, design)) {
        PlaceSelf();
    }

    Peer& Native() const { return *peer_; }
    ControlPeer& Common() const override {
        if constexpr (std::is_same_v<Peer, ControlPeer>)
            return *peer_;
        else
            return peer_->Common();
    }

private:
    std::unique_ptr<Peer> Make(Parent parent, const ControlDesign& design) {
        Backend& backend = parent.form.App().Native();
        FormPeer& form = PeerAccess::Of(parent.form);
        ControlEvents& events = *this;
        if constexpr (std::is_same_v<Peer, LabelPeer>)
            return backend.CreateLabel(form, events);
        else if constexpr (std::is_same_v<Peer, ListPeer>)
            return backend.CreateList(form, design, events);
        else if constexpr (std::is_same_v<Peer, PicturePeer>)
            return backend.CreatePicture(form, design, events);
        else
            return backend.CreateControl(form, design, events);
    }

    std::unique_ptr<Peer> peer_;
};

// A frame without a caption: a border around the controls it holds.
class Frame final : public ControlOf<ControlPeer> {
public:
    explicit Frame(Parent parent);

private:
    friend class Control;

    void Place() override;

    std::vector<Control*> children_;
};

} // namespace varonel::ui
