/*
 * Takes a form from Built through Loaded and Unloading to Unloaded, and turns native window events
 * into handler calls. The stage guards the steps: Load acts on a built form, Unload on a loaded
 * one, and Show loads first when needed. Events from the peer pass through Deliver, whose
 * EventScope lets objects handed to DisposeLater outlive the handler. Sizes come in twips and are
 * converted at the current DPI, and the window's bounds are read from the peer instead of being
 * stored.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Twips.h"

#include <algorithm>
#include <utility>

namespace varonel::ui {

Component::Component(Form& owner) : owner_(owner) {
    owner_.components_.push_back(this);
}

Component::~Component() {
    auto& list = owner_.components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Form::Form(Application& app, FormStyle style)
    : app_(app), peer_(app.Native().CreateForm(*this, style)) {}

// A form destroyed without Unload runs no unload handlers, and passing false keeps FormGone from
// ending the program.
Form::~Form() {
    EnableOwners();
    app_.FormGone(*this, false);
}

void Form::Load() {
    if (stage_ != Stage::Built)
        return;
    stage_ = Stage::Loaded;
    app_.FormLoaded(*this);
    Invoke(OnLoad);
}

void Form::Unload() {
    UnloadFor(UnloadReason::Code);
}

void Form::UnloadFor(UnloadReason reason) {
    if (stage_ != Stage::Loaded)
        return;
    // Set before the handlers run, so that an Unload called from one of them returns at once.
    stage_ = Stage::Unloading;
    Invoke(OnQueryUnload, reason);
    Invoke(OnUnload);
    // The owners are enabled before the window goes, so that the system activates the owner
    // and not some other program's window.
    EnableOwners();
    // Children first, the window last, as the system would tear them down.
    const auto components = components_;
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        (*it)->ReleaseNative();
    visible_ = false;
    peer_->Release();
    stage_ = Stage::Unloaded;
    app_.FormGone(*this, true);
}

void Form::Show() {
    if (stage_ == Stage::Built)
        Load();
    if (stage_ != Stage::Loaded || visible_)
        return;
    // The first Show runs OnResize while the window is still hidden, so that a layout done there
    // is in place before it appears.
    if (!shown_) {
        shown_ = true;
        Invoke(OnResize);
        if (stage_ != Stage::Loaded)
            return; // the handler unloaded the form
    }
    visible_ = true;
    peer_->SetVisible(true);
}

void Form::ShowModal() {
    if (stage_ == Stage::Built)
        Load();
    if (stage_ != Stage::Loaded || modal_)
        return;
    modal_ = true;
    Form* owner = app_.OwnerFor(*this);
    peer_->SetOwner(owner ? owner->peer_.get() : nullptr);
    // Forms already disabled are skipped, so nested modal forms undo just their own work. With A
    // open, modal B disables A; modal C shown from B records B alone, and closing C leaves A
    // disabled until B goes.
    for (Form* form : app_.loaded_) {
        if (form != this && form->enabled_) {
            form->SetEnabled(false);
            disabledByModal_.push_back(form);
        }
    }
    Show();
    // The wait ends with the Unloaded stage, so hiding the form does not end it. The loop is
    // skipped when a handler run by Show has already unloaded the form.
    if (stage_ == Stage::Loaded)
        app_.Native().RunModal([this] { return stage_ == Stage::Unloaded; });
    EnableOwners();
    modal_ = false;
}

// Taking the list out first makes a second call do nothing, as when ShowModal calls this after
// UnloadFor. A recorded form may be gone by now, so its pointer is looked up among the loaded
// forms before it is used.
void Form::EnableOwners() {
    const auto disabled = std::exchange(disabledByModal_, {});
    for (Form* form : disabled)
        if (app_.IsLoaded(form))
            form->SetEnabled(true);
}

void Form::SetEnabled(bool enabled) {
    enabled_ = enabled;
    peer_->SetEnabled(enabled);
}

void Form::Hide() {
    if (!visible_)
        return;
    visible_ = false;
    peer_->SetVisible(false);
}

void Form::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    peer_->SetCaption(caption_);
}

int Form::Dpi() const {
    const int dpi = peer_->Dpi();
    return dpi > 0 ? dpi : DefaultDpi;
}

int Form::TwipsToPixels(int twips) const {
    return ui::TwipsToPixels(twips, Dpi());
}

int Form::PixelsToTwips(int pixels) const {
    return ui::PixelsToTwips(pixels, Dpi());
}

int Form::Left() const {
    return PixelsToTwips(peer_->Bounds().Left);
}

int Form::Top() const {
    return PixelsToTwips(peer_->Bounds().Top);
}

int Form::Width() const {
    return PixelsToTwips(peer_->Bounds().Width);
}

int Form::Height() const {
    return PixelsToTwips(peer_->Bounds().Height);
}

int Form::ClientWidth() const {
    return PixelsToTwips(peer_->ClientSize().Width);
}

int Form::ClientHeight() const {
    return PixelsToTwips(peer_->ClientSize().Height);
}

bool Form::Minimized() const {
    return peer_->Minimized();
}

bool Form::Maximized() const {
    return peer_->Maximized();
}

void Form::SetMinimumSize(int width, int height) {
    minimumWidth_ = std::max(width, 0);
    minimumHeight_ = std::max(height, 0);
    ApplyMinimumSize();
}

void Form::ApplyMinimumSize() {
    peer_->SetMinimumSize({TwipsToPixels(minimumWidth_), TwipsToPixels(minimumHeight_)});
}

void Form::Move(int left, int top, int width, int height) {
    ApplyBounds(
        {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)});
}

void Form::SetSize(int width, int height) {
    const PixelRect now = peer_->Bounds();
    ApplyBounds({now.Left, now.Top, TwipsToPixels(width), TwipsToPixels(height)});
}

void Form::SetClientSize(int width, int height) {
    // The border and caption are what the outer size has beyond the client area now.
    const PixelRect now = peer_->Bounds();
    const PixelSize client = peer_->ClientSize();
    // With an outer width of 816, a client width of 800 and a request for 6000 twips at 96 DPI,
    // the new outer width is 16 + 400 = 416.
    ApplyBounds({now.Left, now.Top, now.Width - client.Width + TwipsToPixels(width),
                 now.Height - client.Height + TwipsToPixels(height)});
}

void Form::CenterOnScreen() {
    const PixelRect now = peer_->Bounds();
    const PixelSize screen = peer_->Screen();
    // A window 800 pixels wide on a 1920 pixel screen starts at 560; one larger than the screen
    // starts at 0.
    const auto centred = [](int space, int size) { return space > size ? (space - size) / 2 : 0; };
    ApplyBounds({centred(screen.Width, now.Width), centred(screen.Height, now.Height), now.Width,
                 now.Height});
}

PixelSize Form::ScreenPixels() const {
    return peer_->Screen();
}

// Compares sizes read back from the peer, not the one asked for, so a mere move does not run
// OnResize. Nor does a change before the first Show, which runs it itself.
void Form::ApplyBounds(const PixelRect& bounds) {
    if (stage_ == Stage::Unloaded)
        return;
    const PixelRect before = peer_->Bounds();
    peer_->SetBounds(bounds);
    const PixelRect after = peer_->Bounds();
    if (shown_ && (after.Width != before.Width || after.Height != before.Height))
        Invoke(OnResize);
}

void Form::AcceptDrops() {
    peer_->AcceptDrops();
}

void Form::Refresh() {
    peer_->Refresh();
}

// The end of the scope may destroy objects handed to DisposeLater, this form among them, so
// callers make Deliver their last step.
void Form::Deliver(const std::function<void()>& handler) {
    if (!TakesEvents())
        return;
    Application::EventScope scope(app_);
    Invoke(handler);
}

FormPeer& PeerAccess::Of(Form& form) {
    return *form.peer_;
}

void Form::CloseRequested() {
    Deliver([this] { UnloadFor(UnloadReason::CloseBox); });
}

void Form::SessionEnding() {
    Deliver([this] { UnloadFor(UnloadReason::EndSession); });
}

void Form::Resized() {
    if (shown_)
        Deliver([this] { Invoke(OnResize); });
}

void Form::DpiChanged() {
    ApplyMinimumSize(); // the same twips are other pixels now
    const auto components = components_;
    // Frames and the controls inside them are both in this list, so a Relayout needs to place just
    // its own control.
    for (Component* component : components)
        component->Relayout();
    DisplayChanged();
}

void Form::DisplayChanged() {
    Deliver([this] { Invoke(OnDisplayChange); });
}

void Form::FilesDropped(const std::vector<std::wstring>& paths) {
    Deliver([this, &paths] { Invoke(OnDrop, paths); });
}

} // namespace varonel::ui
