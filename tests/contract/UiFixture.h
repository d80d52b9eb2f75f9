#pragma once
// The forms toolkit on the backend under test, with the user's and the system's actions and a
// view of the native objects, so that the same contract tests run against the in-memory
// backend and against real Win32 windows.

#include "platform/ui/Toolkit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varonel::testing {

class UiFixture {
public:
    virtual ~UiFixture() = default;

    virtual ui::Application& App() = 0;

    // The user.
    virtual void ClickEntry(ui::ListBox& list, int index) = 0;
    // In an extended list: a click with Ctrl (toggles the entry) or Shift (selects the range
    // from the last click without Shift).
    enum class Key { None, Ctrl, Shift };
    virtual void ClickEntry(ui::ListBox& list, int index, Key key) = 0;
    // Chooses entry `index` of the drop-down list with the mouse.
    virtual void ChooseEntry(ui::ComboBox& combo, int index) = 0;
    // Clicks a button, an option button, a check box or a label.
    virtual void Click(ui::Control& control) = 0;
    virtual void DoubleClick(ui::Control& control) = 0;
    // Replaces the text box's text by typing.
    virtual void Type(ui::TextBox& box, const std::wstring& text) = 0;
    virtual void Focus(ui::Control& control) = 0;
    // Drags the shell's file list over the window or the control and drops it; false when
    // nothing took it.
    virtual bool DropFiles(ui::Form& form, const std::vector<std::wstring>& paths) = 0;
    virtual bool DropFiles(ui::Control& control, const std::vector<std::wstring>& paths) = 0;
    // Drags the window's border to this outer size in pixels.
    virtual void ResizeByUser(ui::Form& form, int width, int height) = 0;
    // The maximise button of the caption, and the button that restores the window again.
    virtual void Maximize(ui::Form& form) = 0;
    virtual void Restore(ui::Form& form) = 0;
    virtual void PressCloseBox(ui::Form& form) = 0;
    virtual void TrayMouse(ui::TrayIcon& tray, ui::TrayMouse event) = 0;
    // What the user does in the next popup of `menu`: choose item `choice`, or close the menu
    // without a choice. `whileOpen` runs as an event handled while the menu is open.
    virtual void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                                  std::function<void()> whileOpen = {}) = 0;

    // The system.
    virtual void EndSession(ui::Form& form) = 0;
    // The display's resolution or the primary monitor changes: every top-level window of the
    // program is told.
    virtual void ChangeDisplay() = 0;
    // The shell loses the icon, then announces its new notification area.
    virtual void LoseIconNatively(ui::TrayIcon& tray) = 0;
    virtual void AnnounceNotificationArea(ui::Form& form) = 0;
    // Queues an event for the message loop.
    virtual void Post(std::function<void()> event) = 0;
    // Time passes while messages are handled; work for the idle loop runs too.
    virtual void LetTimeRun(int milliseconds) = 0;
    // From now on work for the idle loop waits for the loop, as the system's does: the
    // in-memory backend otherwise runs it at once.
    virtual void HoldIdleWork() = 0;

    // The native side.
    virtual std::vector<std::wstring> NativeEntries(ui::ListBox& list) = 0;
    virtual int NativeCurrent(ui::ListBox& list) = 0;
    virtual std::vector<bool> NativeSelection(ui::ListBox& list) = 0;
    virtual std::vector<std::wstring> NativeEntries(ui::ComboBox& combo) = 0;
    virtual int NativeCurrent(ui::ComboBox& combo) = 0;
    // Relative to the form's client area.
    virtual ui::PixelRect NativeBounds(ui::Control& control) = 0;
    virtual ui::PixelRect NativeBounds(ui::Form& form) = 0;
    virtual ui::PixelSize NativeClientSize(ui::Form& form) = 0;
    virtual ui::PixelSize NativeScreen() = 0;
    virtual bool NativeVisible(ui::Control& control) = 0;
    virtual bool NativeVisible(ui::Form& form) = 0;
    virtual bool NativeEnabled(ui::Control& control) = 0;
    virtual bool NativeEnabled(ui::Form& form) = 0;
    virtual std::wstring NativeText(ui::Control& control) = 0;
    virtual bool NativeChecked(ui::Control& control) = 0;
    // What a label shows on screen once everything waiting to be painted is painted: one value
    // per pixel of its area, row by row. Real windows: the colours on the screen. The memory
    // backend, which has no pixels: the character drawn at each one (0 for none).
    struct Drawing {
        int Width = 0;
        int Height = 0;
        std::vector<std::uint32_t> Pixels;
        friend bool operator==(const Drawing&, const Drawing&) = default;
    };
    virtual Drawing Drawn(ui::Label& label) = 0;
    // The pointer that the mouse shows over the control.
    enum class Pointer { Arrow, Wait, UpArrow, Other };
    virtual Pointer PointerOver(ui::Control& control) = 0;
    virtual ui::MenuItemLook NativeItem(ui::Menu& menu, int index) = 0;
    virtual bool NativeIconShown(ui::TrayIcon& tray) = 0;
    // A token for the form's native window that outlives the form's own knowledge of it.
    virtual const void* NativeWindow(ui::Form& form) = 0;
    virtual bool WindowExists(const void* window) = 0;
};

std::unique_ptr<UiFixture> MakeUiFixture();

} // namespace varonel::testing
