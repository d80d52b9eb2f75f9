#pragma once
// A window of the program and the base of everything native that a window owns.
// See platform/ui/Toolkit.h for the rules.

#include "platform/ui/Application.h"
#include "platform/ui/Peers.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace varonel::ui {

class Form;

// Runs a copy of the handler, so that a handler may replace itself while it runs.
template <typename... Args>
void Invoke(const std::function<void(Args...)>& handler, std::type_identity_t<Args>... args) {
    if (handler) {
        const auto copy = handler;
        copy(args...);
    }
}

// The paths of dropped files, in the order the drop source gives them.
using DropHandler = std::function<void(const std::vector<std::wstring>&)>;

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
    // The form's DPI changed or a frame moved: controls place themselves again.
    virtual void Relayout() {}

    Form& owner_;
};

class Form final : private FormEvents {
public:
    explicit Form(Application& app, FormStyle style = FormStyle::Hidden);
    // Destroying a loaded form runs no unload steps and does not end the program: that is
    // the process ending without the windows' closing steps.
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::function<void()> OnLoad;
    // Told why the form goes; it cannot keep the form. Runs before OnUnload.
    std::function<void(UnloadReason)> OnQueryUnload;
    std::function<void()> OnUnload;
    // Runs when the form is first shown (before it appears), whenever the user changes its
    // size, minimises or restores it, and at once inside Move, SetSize and SetClientSize when
    // they change the outer size of a form that has been shown. It may change the size again:
    // the nested run happens inside that call.
    std::function<void()> OnResize;
    // Files dropped on the form outside its controls; needs AcceptDrops.
    DropHandler OnDrop;
    // The screen changed: the display's resolution or the primary monitor (the system tells
    // every window, hidden ones too), or the window moved to a display of another DPI (after
    // its controls were placed again). A change often comes as a burst of these.
    std::function<void()> OnDisplayChange;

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
    // Shows the form modally: loads it if needed, disables every other loaded form, and
    // handles events until this form is unloaded; returns after its unload steps ran, with
    // the other forms enabled again. The latest loaded visible form is its owner. It returns
    // early only when the program is ending (a quit request, or in memory nothing left to
    // deliver); a form that is already shown modally is not shown again.
    void ShowModal();
    void Hide();
    bool Visible() const { return visible_; }
    // False while a modal form is shown over this one.
    bool Enabled() const { return enabled_; }

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

    // Geometry in twips at the window's own DPI. Left, Top, Width and Height are the outer
    // bounds on the screen; the client area is what the controls are placed in. The window
    // takes whole pixels, so a value read back is the pixel size in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width, int height);
    void SetSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    // The outer size that gives this client area with the form's border and caption.
    void SetClientSize(int width, int height);
    // Centres the outer bounds on the primary display; where the window is not smaller than
    // the display it goes to the display's left or top edge.
    void CenterOnScreen();
    // The primary display's size in pixels.
    PixelSize ScreenPixels() const;
    bool Minimized() const;
    bool Maximized() const;
    // The smallest outer size, in twips: the user cannot drag the border below it (the window
    // is never drawn smaller, not even while the border is being dragged), and Move, SetSize
    // and SetClientSize give at least this size. 0 by 0, the default, leaves the system's.
    void SetMinimumSize(int width, int height);

    int Dpi() const;
    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;

    // Takes file drops from the shell on the form; they run OnDrop.
    void AcceptDrops();
    // Paints at once what is waiting to be painted (during a long operation).
    void Refresh();

    Application& App() const { return app_; }

    // Loaded and not unloading: a form that is going away takes no more user events.
    bool TakesEvents() const { return stage_ == Stage::Loaded; }
    // For the toolkit's controls: runs a native event's handler if the form takes events.
    void Deliver(const std::function<void()>& handler);

private:
    friend class Component;
    friend class OptionButton; // its group is the other option buttons of its container
    friend struct PeerAccess;

    enum class Stage { Built, Loaded, Unloading, Unloaded };

    void CloseRequested() override;
    void SessionEnding() override;
    void Resized() override;
    void DpiChanged() override;
    void DisplayChanged() override;
    void FilesDropped(const std::vector<std::wstring>& paths) override;
    void UnloadFor(UnloadReason reason);
    void ApplyBounds(const PixelRect& bounds);
    void ApplyMinimumSize();
    void SetEnabled(bool enabled);
    void EnableOwners();

    Application& app_;
    std::unique_ptr<FormPeer> peer_;
    std::vector<Component*> components_;
    std::vector<Form*> disabledByModal_;
    Stage stage_ = Stage::Built;
    std::wstring caption_;
    int minimumWidth_ = 0; // twips
    int minimumHeight_ = 0;
    bool visible_ = false;
    bool shown_ = false; // has had its first Resize
    bool modal_ = false;
    bool enabled_ = true;
};

} // namespace varonel::ui
