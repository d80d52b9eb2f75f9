#pragma once
// The forms toolkit on the backend under test, with the user's and the system's actions and a
// view of the native objects, so that the same contract tests run against the in-memory
// backend and against real Win32 windows.

#include "platform/ui/Toolkit.h"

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
    virtual void PressCloseBox(ui::Form& form) = 0;
    virtual void TrayMouse(ui::TrayIcon& tray, int code) = 0;
    // What the user does in the next popup of `menu`: choose item `choice`, or close the menu
    // without a choice. `whileOpen` runs as an event handled while the menu is open.
    virtual void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                                  std::function<void()> whileOpen = {}) = 0;

    // The system.
    virtual void EndSession(ui::Form& form) = 0;
    // The shell loses the icon, then announces its new notification area.
    virtual void LoseIconNatively(ui::TrayIcon& tray) = 0;
    virtual void AnnounceNotificationArea(ui::Form& form) = 0;
    // Queues an event for the message loop.
    virtual void Post(std::function<void()> event) = 0;
    // Time passes while messages are handled.
    virtual void LetTimeRun(int milliseconds) = 0;

    // The native side.
    virtual std::vector<std::wstring> NativeEntries(ui::ListBox& list) = 0;
    virtual int NativeCurrent(ui::ListBox& list) = 0;
    virtual ui::MenuItemLook NativeItem(ui::Menu& menu, int index) = 0;
    virtual bool NativeIconShown(ui::TrayIcon& tray) = 0;
    // A token for the form's native window that outlives the form's own knowledge of it.
    virtual const void* NativeWindow(ui::Form& form) = 0;
    virtual bool WindowExists(const void* window) = 0;
};

std::unique_ptr<UiFixture> MakeUiFixture();

} // namespace varonel::testing
