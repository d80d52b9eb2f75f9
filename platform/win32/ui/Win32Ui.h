#pragma once
// The forms toolkit on real Win32: a top-level window per form, the system's controls as its
// children (Win32Controls.h), popup menus, window timers, the notification-area icon through
// Shell_NotifyIconA, and OLE file drops (Win32Drop.h).

#include "platform/ui/Toolkit.h"
#include "platform/win32/Handles.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <shellapi.h>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace varonel::win32 {

class Win32Backend;
class Win32Control;
class Win32Timer;
class Win32TrayIcon;
class DropTarget;

class Win32Form final : public ui::FormPeer {
public:
    Win32Form(Win32Backend& backend, ui::FormEvents& events, ui::FormStyle style);
    ~Win32Form() override;

    HWND Handle() const { return window_.Get(); }
    // The window's small icon, which its tray icon shows too.
    HICON Icon() const { return icon_.Get(); }
    HICON BigIcon() const { return bigIcon_.Get(); }
    Win32Backend& Backend() const { return backend_; }
    int CurrentDpi() const;
    IDropTarget* DropTargetForTests() const;

    // The controls of this window hear of the notifications it receives through these.
    int AttachControl(Win32Control& control);
    void DetachControl(int id) { controls_.erase(id); }
    UINT_PTR AttachTimer(Win32Timer& timer);
    void DetachTimer(UINT_PTR id) { timers_.erase(id); }
    void AttachTray(Win32TrayIcon* tray) { tray_ = tray; }

    void SetCaption(const std::wstring& caption) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetOwner(ui::FormPeer* owner) override;
    ui::PixelRect Bounds() const override;
    void SetBounds(const ui::PixelRect& bounds) override;
    ui::PixelSize ClientSize() const override;
    ui::PixelSize Screen() const override;
    int Dpi() const override { return CurrentDpi(); }
    bool Minimized() const override;
    bool Maximized() const override;
    void SetMinimumSize(const ui::PixelSize& size) override { minimum_ = size; }
    void AcceptDrops() override;
    void Refresh() override;
    void Release() override;

private:
    friend class Win32Backend; // registers the window class with Procedure
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    Win32Control* ControlOf(HWND child) const;
    bool SetCursorFor(HWND child, WORD hit);
    void TakeDpi(const RECT& suggested);

    Win32Backend& backend_;
    ui::FormEvents& events_;
    IconHandle icon_;
    IconHandle bigIcon_;
    WindowHandle window_;
    ComPtr<DropTarget> drop_;
    std::map<int, Win32Control*> controls_;
    std::map<UINT_PTR, Win32Timer*> timers_;
    Win32TrayIcon* tray_ = nullptr;
    ui::PixelSize minimum_; // the smallest tracking size, 0 for the system's
    int nextControlId_ = 100;
    UINT_PTR nextTimerId_ = 1;
    bool quiet_ = false; // set while code moves or shows the window: no WM_SIZE is the user's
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
    // `com` is the thread's apartment, joined when a window first takes file drops.
    explicit Win32Backend(ComApartment& com);
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    ComApartment& Apartment() { return com_; }

    // The message the shell broadcasts to every top-level window when it has rebuilt the
    // notification area.
    UINT TaskbarCreated() const { return taskbarCreated_; }
    // "ＭＳ ゴシック" 9 point, Japanese character set, for one DPI; the backend keeps it.
    HFONT Font(int dpi, bool underline);
    bool Waiting() const { return waiting_; }
    // The hidden window that owns forms which must stay out of the taskbar.
    HWND Parking();

    std::unique_ptr<ui::FormPeer> CreateForm(ui::FormEvents& events, ui::FormStyle style) override;
    std::unique_ptr<ui::ControlPeer> CreateControl(ui::FormPeer& owner,
                                                   const ui::ControlDesign& design,
                                                   ui::ControlEvents& events) override;
    std::unique_ptr<ui::LabelPeer> CreateLabel(ui::FormPeer& owner,
                                               ui::ControlEvents& events) override;
    std::unique_ptr<ui::ListPeer> CreateList(ui::FormPeer& owner, const ui::ControlDesign& design,
                                             ui::ControlEvents& events) override;
    std::unique_ptr<ui::PicturePeer> CreatePicture(ui::FormPeer& owner,
                                                   const ui::ControlDesign& design,
                                                   ui::ControlEvents& events) override;
    std::unique_ptr<ui::MenuPeer> CreateMenu(ui::FormPeer& owner) override;
    std::unique_ptr<ui::TimerPeer> CreateTimer(ui::FormPeer& owner,
                                               ui::TimerEvents& events) override;
    std::unique_ptr<ui::TrayIconPeer> CreateTrayIcon(ui::FormPeer& owner,
                                                     ui::TrayIconEvents& events) override;
    bool RunLoop() override;
    bool RunModal(const std::function<bool()>& done) override;
    void Quit() override { ::PostQuitMessage(0); }
    // A thread timer: the system makes WM_TIMER only when no other message waits, input and
    // painting included, and every loop (a dialog's, a menu's) dispatches it.
    void WhenIdle(std::function<void()> work) override;
    bool InputWaiting() override;
    void SetWaitPointer(bool waiting) override;
    int Collate(std::wstring_view a, std::wstring_view b) override;
    bool AppendSortKey(std::wstring_view text, std::string& keys) override;
    std::shared_ptr<const Image> ProgramIcon(int pixels) override;

private:
    void Dispatch(MSG& message);
    static void CALLBACK IdleElapsed(HWND, UINT, UINT_PTR id, DWORD) noexcept;
    void RunIdleWork();

    ComApartment& com_;
    UINT taskbarCreated_;
    ATOM formClass_ = 0;
    std::map<std::pair<int, bool>, FontHandle> fonts_;
    WindowHandle parking_;
    std::vector<std::function<void()>> idle_;
    UINT_PTR idleTimer_ = 0;
    // When InputWaiting last found no press waiting.
    std::chrono::steady_clock::time_point noPress_;
    bool waiting_ = false;
};

// The tray tip as the record holds it: the longest start of `tip` that the ANSI code page can
// hold and that fits 63 bytes without splitting a character.
std::string TrayTipBytes(std::wstring_view tip);

// The program's icon at `pixels` square, or a copy of the system's default icon.
HICON LoadProgramIcon(int pixels);

// The native objects behind model objects, for the tests.
HWND HandleOf(ui::Form& form);
HWND HandleOf(ui::Control& control);
// The drop target registered for the window, or null when it takes no drops.
IDropTarget* DropTargetOf(ui::Form& form);
IDropTarget* DropTargetOf(ui::Control& control);
HMENU HandleOf(ui::Menu& menu);
const NOTIFYICONDATAA& TrayRecordOf(ui::TrayIcon& tray);

} // namespace varonel::win32
