#pragma once
// A window of the program and the base of everything native that a window owns.
// See platform/ui/Toolkit.h for the rules.

#include "platform/ui/Application.h"
#include "platform/ui/Peers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varonel::ui {

class Form;

// Runs a copy of the handler, so that a handler may replace itself while it runs.
template <typename... Args>
void Invoke(const std::function<void(Args...)>& handler, Args... args) {
    if (handler) {
        const auto copy = handler;
        copy(args...);
    }
}

// Something native that a form owns (a control, a menu, a timer, a tray icon). It registers
// with its form, which ends its native side when the form unloads.
class Component {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Form& Owner() const { return owner_; }

protected:
    explicit Component(Form& owner);
    virtual ~Component();

private:
    friend class Form;
    virtual void ReleaseNative() = 0;

    Form& owner_;
};

class Form final : private FormEvents {
public:
    explicit Form(Application& app);
    // Destroying a loaded form runs no unload steps and does not end the program: that is
    // the process ending without the windows' closing steps.
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::function<void()> OnLoad;
    // Told why the form goes; it cannot keep the form. Runs before OnUnload.
    std::function<void(UnloadReason)> OnQueryUnload;
    std::function<void()> OnUnload;

    // Marks the form loaded (it counts for the program's life) and runs OnLoad. A form is
    // loaded at most once: Load on a loaded or unloaded form does nothing.
    void Load();
    // Runs OnQueryUnload and OnUnload, then ends every native object of the form. Runs once,
    // whichever way comes first; nothing can cancel it.
    void Unload();
    // From the start of Load until the unload steps have run.
    bool Loaded() const { return stage_ == Stage::Loaded || stage_ == Stage::Unloading; }
    // Its unload steps have run: it cannot be loaded again.
    bool Unloaded() const { return stage_ == Stage::Unloaded; }

    // Show loads the form first if it was never loaded.
    void Show();
    void Hide();
    bool Visible() const { return visible_; }

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

    Application& App() const { return app_; }

    // Loaded and not unloading: a form that is going away takes no more user events.
    bool TakesEvents() const { return stage_ == Stage::Loaded; }
    // For the toolkit's controls: runs a native event's handler if the form takes events.
    void Deliver(const std::function<void()>& handler);

private:
    friend class Component;
    friend struct PeerAccess;

    enum class Stage { Built, Loaded, Unloading, Unloaded };

    void CloseRequested() override;
    void SessionEnding() override;
    void UnloadFor(UnloadReason reason);

    Application& app_;
    std::unique_ptr<FormPeer> peer_;
    std::vector<Component*> components_;
    Stage stage_ = Stage::Built;
    std::wstring caption_;
    bool visible_ = false;
};

} // namespace varonel::ui
