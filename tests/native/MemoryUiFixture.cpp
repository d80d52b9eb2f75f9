/*
 * Carries out a UI test's clicks, typing, drops and checks on in-memory native objects. Most
 * methods turn the ui object they are given into its native counterpart with NativeOf, then act on
 * it or read its state, so checks see what reached the native side rather than what the ui object
 * believes. Events that belong to no single window, such as display changes, posted events and
 * passing time, go to the one backend that the application also runs on.
 */
#include "contract/UiFixture.h"
#include "platform/memory/ui/MemoryUi.h"

namespace varonel::testing {
namespace {

class MemoryUiFixture final : public UiFixture {
public:
    ui::Application& App() override { return app_; }

    void ClickEntry(ui::ListBox& list, int index) override { NativeOf(list).ClickEntry(index); }
    void ClickEntry(ui::ListBox& list, int index, Key key) override {
        // At most one modifier is set: Key::Ctrl gives Ctrl alone, Key::Shift gives Shift alone,
        // and another key gives a plain click.
        NativeOf(list).ClickEntry(index, {.Ctrl = key == Key::Ctrl, .Shift = key == Key::Shift});
    }
    void ChooseEntry(ui::ComboBox& combo, int index) override { NativeOf(combo).ClickEntry(index); }
    void Click(ui::Control& control) override { NativeOf(control).Click(); }
    void DoubleClick(ui::Control& control) override { NativeOf(control).DoubleClick(); }
    void Type(ui::TextBox& box, const std::wstring& text) override { NativeOf(box).Type(text); }
    void Focus(ui::Control& control) override { NativeOf(control).Focus(); }
    bool DropFiles(ui::Form& form, const std::vector<std::wstring>& paths) override {
        // The paths are dropped whether or not the form accepts them; acceptance is read
        // afterwards, so the result reflects the state the drop left behind.
        NativeOf(form).Drop(paths);
        return NativeOf(form).AcceptsDrops();
    }
    bool DropFiles(ui::Control& control, const std::vector<std::wstring>& paths) override {
        NativeOf(control).Drop(paths);
        return NativeOf(control).AcceptsDrops();
    }
    void ResizeByUser(ui::Form& form, int width, int height) override {
        NativeOf(form).ResizeByUser(width, height);
    }
    void Maximize(ui::Form& form) override { NativeOf(form).Maximize(); }
    void Restore(ui::Form& form) override { NativeOf(form).Restore(); }
    void PressCloseBox(ui::Form& form) override { NativeOf(form).Close(); }
    void TrayMouse(ui::TrayIcon& tray, ui::TrayMouse event) override {
        NativeOf(tray).Mouse(event);
    }
    // Has to be called before the menu pops up, since both settings apply to the next popup.
    // Without a choice no pick is arranged; whileOpen is handed over either way.
    void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                          std::function<void()> whileOpen) override {
        auto& native = NativeOf(menu);
        native.WhileNextPopupOpen(std::move(whileOpen));
        if (choice)
            native.PickOnNextPopup(*choice);
    }

    void EndSession(ui::Form& form) override { NativeOf(form).EndSession(); }
    void ChangeDisplay() override { backend_.ChangeDisplay(backend_.Screen); }
    // The icon passed in is ignored: the backend drops its icons all at once, so a test with
    // several loses them together.
    void LoseIconNatively(ui::TrayIcon&) override { backend_.DropAllIcons(); }
    void AnnounceNotificationArea(ui::Form&) override { backend_.AnnounceNotificationArea(); }
    void Post(std::function<void()> event) override { backend_.Post(std::move(event)); }
    // Idle work runs on both sides of the wait: first what is already queued, so that it comes
    // before the time passes, then what the elapsed time itself has queued, so that a test sees
    // its effects on return.
    void LetTimeRun(int milliseconds) override {
        backend_.RunIdleWork();
        backend_.LetTimeRun(milliseconds);
        backend_.RunIdleWork();
    }
    // No method of this fixture turns the flag off again.
    void HoldIdleWork() override { backend_.HoldIdleWork = true; }

    std::vector<std::wstring> NativeEntries(ui::ListBox& list) override {
        return NativeOf(list).Items();
    }
    int NativeCurrent(ui::ListBox& list) override { return NativeOf(list).Current(); }
    std::vector<bool> NativeSelection(ui::ListBox& list) override {
        return NativeOf(list).Selection();
    }
    std::vector<std::wstring> NativeEntries(ui::ComboBox& combo) override {
        return NativeOf(combo).Items();
    }
    int NativeCurrent(ui::ComboBox& combo) override { return NativeOf(combo).Current(); }
    ui::PixelRect NativeBounds(ui::Control& control) override { return NativeOf(control).Bounds(); }
    ui::PixelRect NativeBounds(ui::Form& form) override { return NativeOf(form).Bounds(); }
    ui::PixelSize NativeClientSize(ui::Form& form) override { return NativeOf(form).ClientSize(); }
    ui::PixelSize NativeScreen() override { return backend_.Screen; }
    bool NativeVisible(ui::Control& control) override { return NativeOf(control).Visible(); }
    bool NativeVisible(ui::Form& form) override { return NativeOf(form).Visible(); }
    bool NativeEnabled(ui::Control& control) override { return NativeOf(control).Enabled(); }
    bool NativeEnabled(ui::Form& form) override { return NativeOf(form).Enabled(); }
    std::wstring NativeText(ui::Control& control) override {
        const MemoryControl& native = NativeOf(control);
        // A combo box's text is looked up from its current entry: with entries "a" and "b" and
        // current 1 it is "b", and with a negative current, nothing chosen, it is empty.
        if (native.Design().Kind == ui::ControlKind::ComboBox)
            return native.Current() >= 0
                       ? native.Items()[static_cast<std::size_t>(native.Current())]
                       : std::wstring();
        return native.Text();
    }
    bool NativeChecked(ui::Control& control) override { return NativeOf(control).Checked(); }
    Drawing Drawn(ui::Label& label) override {
        const MemoryControl& native = NativeOf(label);
        const std::vector<wchar_t> painted = native.Painted();
        return {native.Bounds().Width, native.Bounds().Height,
                std::vector<std::uint32_t>(painted.begin(), painted.end())};
    }
    Pointer PointerOver(ui::Control& control) override {
        // The wait pointer is asked for first because it hides whatever pointer the control has of
        // its own.
        if (backend_.WaitPointerShown())
            return Pointer::Wait;
        return NativeOf(control).Pointer() == ui::MousePointer::UpArrow ? Pointer::UpArrow
                                                                        : Pointer::Arrow;
    }
    ui::MenuItemLook NativeItem(ui::Menu& menu, int index) override {
        // A negative index turns into a huge unsigned one, so at() throws for it just as for one
        // past the end.
        return NativeOf(menu).Items().at(static_cast<std::size_t>(index));
    }
    bool NativeIconShown(ui::TrayIcon& tray) override { return NativeOf(tray).Shown(); }
    // The native form's address serves as the window's identity. WindowExists casts it back and
    // reads through it, so it takes only pointers obtained here, whose MemoryForm object is still
    // in memory.
    const void* NativeWindow(ui::Form& form) override { return &NativeOf(form); }
    bool WindowExists(const void* window) override {
        return static_cast<const MemoryForm*>(window)->Exists();
    }

private:
    // Must stay declared before app_, which is constructed with a reference to it; members are
    // destroyed in reverse order, so the backend also outlives the application.
    MemoryBackend backend_;
    ui::Application app_{backend_};
};

} // namespace

std::unique_ptr<UiFixture> MakeUiFixture() {
    return std::make_unique<MemoryUiFixture>();
}

} // namespace varonel::testing
