#include "platform/ui/Form.h"

#include <algorithm>

namespace varonel::ui {

Component::Component(Form& owner) : owner_(owner) {
    owner_.components_.push_back(this);
}

Component::~Component() {
    auto& list = owner_.components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Form::Form(Application& app) : app_(app), peer_(app.Native().CreateForm(*this)) {}

Form::~Form() {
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
    stage_ = Stage::Unloading;
    Invoke(OnQueryUnload, reason);
    Invoke(OnUnload);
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
    visible_ = true;
    peer_->SetVisible(true);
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

void Form::Deliver(const std::function<void()>& handler) {
    if (!TakesEvents())
        return;
    Application::EventScope scope(app_);
    Invoke(handler);
}

void Form::CloseRequested() {
    Deliver([this] { UnloadFor(UnloadReason::CloseBox); });
}

void Form::SessionEnding() {
    Deliver([this] { UnloadFor(UnloadReason::EndSession); });
}

} // namespace varonel::ui
