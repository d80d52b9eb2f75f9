#pragma once
// The forms toolkit on real Win32: a hidden top-level window per form, LISTBOX controls, popup
// menus, window timers and the notification-area icon through Shell_NotifyIconA.

#include "platform/ui/Toolkit.h"
#include "platform/win32/Handles.h"

#include <map>
#include <optional>
#include <shellapi.h>
#include <string>
#include <windows.h>

namespace varonel::win32 {

class Win32Backend;
class Win32ListBox;
class Win32Timer;
class Win32TrayIcon;

class Win32Form final : public ui::FormPeer {
public:
    Win32Form(Win32Backend& backend, ui::FormEvents& events);

    HWND Handle() const { return window_.Get(); }
    // The window's icon, which its tray icon shows too.
    HICON Icon() const { return icon_.Get(); }

    // The controls of this window hear of the notifications it receives through these.
    int AttachList(Win32ListBox& list);
    void DetachList(int id) { lists_.erase(id); }
    UINT_PTR AttachTimer(Win32Timer& timer);
    void DetachTimer(UINT_PTR id) { timers_.erase(id); }
    void AttachTray(Win32TrayIcon* tray) { tray_ = tray; }

    void SetCaption(const std::wstring& caption) override;
    void SetVisible(bool visible) override;
    void Release() override { window_.Reset(); }

private:
    friend class Win32Backend; // registers the window class with Procedure
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Win32Backend& backend_;
    ui::FormEvents& events_;
    IconHandle icon_;
    WindowHandle window_;
    std::map<int, Win32ListBox*> lists_;
    std::map<UINT_PTR, Win32Timer*> timers_;
    Win32TrayIcon* tray_ = nullptr;
    int nextListId_ = 100;
    UINT_PTR nextTimerId_ = 1;
};

class Win32ListBox final : public ui::ListBoxPeer {
public:
    Win32ListBox(Win32Form& owner, ui::ListBoxEvents& events);
    ~Win32ListBox() override;

    HWND Handle() const { return window_.Get(); }
    void SelectionChanged(); // LBN_SELCHANGE

    void Insert(int index, const std::wstring& text) override;
    void Remove(int index) override;
    void Clear() override;
    void SetCurrent(int index) override;
    void SetVisible(bool visible) override;
    void Release() override { window_.Reset(); }

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);

    Win32Form& owner_;
    ui::ListBoxEvents& events_;
    WindowHandle window_;
    int id_;
    bool quiet_ = false; // set while code changes the list: no notification is the user's
};

class Win32Menu final : public ui::MenuPeer {
public:
    explicit Win32Menu(Win32Form& owner);

    HMENU Handle() const { return menu_.Get(); }

    void Append(const ui::MenuItemLook& look) override;
    void Update(int index, const ui::MenuItemLook& look) override;
    std::optional<int> ShowPopup() override;
    void Release() override;

private:
    Win32Form& owner_;
    MenuHandle menu_;
    UINT count_ = 0;
    bool tracking_ = false;
    bool releaseAfterTracking_ = false;
};

class Win32Timer final : public ui::TimerPeer {
public:
    Win32Timer(Win32Form& owner, ui::TimerEvents& events);
    ~Win32Timer() override;

    void Elapsed(); // WM_TIMER

    void SetInterval(int milliseconds) override;
    void Release() override;

private:
    void Stop();

    Win32Form& owner_;
    ui::TimerEvents& events_;
    UINT_PTR id_;
    bool running_ = false;
    bool released_ = false;
};

// The first version of the ANSI record: cbSize, hWnd, uID, uFlags, uCallbackMessage, hIcon and
// a tip of 64 bytes. That is 88 bytes in a 32-bit program and 104 in a 64-bit one, where the
// two handles take 8 bytes each and are aligned to 8.
inline constexpr UINT TrayRecordSize = NOTIFYICONDATAA_V1_SIZE;
inline constexpr std::size_t TrayTipRecordBytes = 64;
static_assert(TrayRecordSize == (sizeof(void*) == 8 ? 104 : 88));
inline constexpr UINT TrayIconId = 1;
inline constexpr UINT TrayFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP; // 7
inline constexpr UINT TrayCallbackMessage = WM_MOUSEMOVE;           // 512

class Win32TrayIcon final : public ui::TrayIconPeer {
public:
    Win32TrayIcon(Win32Form& owner, ui::TrayIconEvents& events);
    ~Win32TrayIcon() override;

    const NOTIFYICONDATAA& Record() const { return record_; }
    void Callback(LPARAM lParam);
    void AreaRecreated() { events_.AreaRecreated(); }

    bool Add(const std::wstring& tip) override;
    bool Remove() override;
    void Release() override;

private:
    Win32Form& owner_;
    ui::TrayIconEvents& events_;
    NOTIFYICONDATAA record_{};
    bool added_ = false;
    bool released_ = false;
};

class Win32Backend final : public ui::Backend {
public:
    Win32Backend();

    // The message the shell broadcasts to every top-level window when it has rebuilt the
    // notification area.
    UINT TaskbarCreated() const { return taskbarCreated_; }

    std::unique_ptr<ui::FormPeer> CreateForm(ui::FormEvents& events) override;
    std::unique_ptr<ui::ListBoxPeer> CreateListBox(ui::FormPeer& owner,
                                                   ui::ListBoxEvents& events) override;
    std::unique_ptr<ui::MenuPeer> CreateMenu(ui::FormPeer& owner) override;
    std::unique_ptr<ui::TimerPeer> CreateTimer(ui::FormPeer& owner,
                                               ui::TimerEvents& events) override;
    std::unique_ptr<ui::TrayIconPeer> CreateTrayIcon(ui::FormPeer& owner,
                                                     ui::TrayIconEvents& events) override;
    bool RunLoop() override;
    void Quit() override { ::PostQuitMessage(0); }

private:
    UINT taskbarCreated_;
};

// The tray tip as the record holds it: the longest start of `tip` that the ANSI code page can
// hold and that fits 63 bytes without splitting a character.
std::string TrayTipBytes(std::wstring_view tip);

// The native objects behind model objects, for the tests.
HWND HandleOf(ui::Form& form);
HWND HandleOf(ui::ListBox& list);
HMENU HandleOf(ui::Menu& menu);
const NOTIFYICONDATAA& TrayRecordOf(ui::TrayIcon& tray);

} // namespace varonel::win32
