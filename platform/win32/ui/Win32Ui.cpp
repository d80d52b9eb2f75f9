#include "platform/win32/ui/Win32Ui.h"

#include "platform/Ansi.h"

#include <cstring>

namespace varonel::win32 {
namespace {

constexpr wchar_t FormClass[] = L"Varonel.Form";
// The program's own icon, once the executable carries one; the system's default until then.
constexpr WORD ProgramIconId = 1;

HINSTANCE Instance() {
    return ::GetModuleHandleW(nullptr);
}

HICON LoadSmallIcon() {
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    if (const auto own =
            ::LoadImageW(Instance(), MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON, size, size, 0))
        return static_cast<HICON>(own);
    // A shared icon must not be destroyed; a copy is the form's own.
    return ::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION));
}

} // namespace

// ---- Form

Win32Form::Win32Form(Win32Backend& backend, ui::FormEvents& events)
    : backend_(backend), events_(events), icon_(LoadSmallIcon()) {
    // A top-level window, never shown by itself: only top-level windows hear of the session
    // ending and of the rebuilt notification area.
    window_.Reset(::CreateWindowExW(0, FormClass, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    nullptr, nullptr, Instance(), this));
    if (window_) {
        ::SendMessageW(window_.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon()));
    }
}

int Win32Form::AttachList(Win32ListBox& list) {
    const int id = nextListId_++;
    lists_[id] = &list;
    return id;
}

UINT_PTR Win32Form::AttachTimer(Win32Timer& timer) {
    const UINT_PTR id = nextTimerId_++;
    timers_[id] = &timer;
    return id;
}

void Win32Form::SetCaption(const std::wstring& caption) {
    if (window_)
        ::SetWindowTextW(window_.Get(), caption.c_str());
}

void Win32Form::SetVisible(bool visible) {
    if (window_)
        ::ShowWindow(window_.Get(), visible ? SW_SHOW : SW_HIDE);
}

// A handler that throws ends the process here rather than unwinding through the system's
// frames.
LRESULT CALLBACK Win32Form::Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* form = static_cast<Win32Form*>(create->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_.Release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return form->Dispatch(window, message, wParam, lParam);
}

// Each event is handed over last: its handler may unload the form, which destroys the window.
LRESULT Win32Form::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == backend_.TaskbarCreated()) {
        if (tray_)
            tray_->AreaRecreated();
        return 0;
    }
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0 && HIWORD(wParam) == LBN_SELCHANGE) {
            if (const auto it = lists_.find(LOWORD(wParam)); it != lists_.end())
                it->second->SelectionChanged();
            return 0;
        }
        break;
    case WM_TIMER:
        if (const auto it = timers_.find(wParam); it != timers_.end()) {
            it->second->Elapsed();
            return 0;
        }
        break;
    case TrayCallbackMessage:
        if (tray_) {
            tray_->Callback(lParam);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The model decides; the window goes only through the form's unload.
        events_.CloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE; // a form never holds the session up
    case WM_ENDSESSION:
        // The unload steps run once the session really ends: when another program refuses,
        // the session goes on and so does this one.
        if (wParam)
            events_.SessionEnding();
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// ---- ListBox

Win32ListBox::Win32ListBox(Win32Form& owner, ui::ListBoxEvents& events)
    : owner_(owner), events_(events), id_(owner.AttachList(*this)) {
    window_.Reset(::CreateWindowExW(
        WS_EX_CLIENTEDGE, L"LISTBOX", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 160, 120,
        owner.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), Instance(), nullptr));
}

Win32ListBox::~Win32ListBox() {
    owner_.DetachList(id_);
}

LRESULT Win32ListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window_)
        return LB_ERR;
    quiet_ = true;
    const LRESULT result = ::SendMessageW(window_.Get(), message, wParam, lParam);
    quiet_ = false;
    return result;
}

void Win32ListBox::SelectionChanged() {
    if (quiet_ || !window_)
        return;
    const auto index = static_cast<int>(::SendMessageW(window_.Get(), LB_GETCURSEL, 0, 0));
    events_.UserMadeCurrent(index == LB_ERR ? -1 : index);
}

void Win32ListBox::Insert(int index, const std::wstring& text) {
    Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32ListBox::Remove(int index) {
    Send(LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Win32ListBox::Clear() {
    Send(LB_RESETCONTENT, 0, 0);
}

void Win32ListBox::SetCurrent(int index) {
    // -1 passes as (WPARAM)-1, which the list box takes as "no selection".
    Send(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void Win32ListBox::SetVisible(bool visible) {
    if (window_)
        ::ShowWindow(window_.Get(), visible ? SW_SHOWNA : SW_HIDE);
}

// ---- Menu

Win32Menu::Win32Menu(Win32Form& owner) : owner_(owner), menu_(::CreatePopupMenu()) {}

// Item i carries the command id i + 1: 0 is what TrackPopupMenu returns for no choice.
void Win32Menu::Append(const ui::MenuItemLook& look) {
    if (!menu_)
        return;
    const UINT id = ++count_;
    if (look.Separator)
        ::AppendMenuW(menu_.Get(), MF_SEPARATOR, id, nullptr);
    else
        ::AppendMenuW(menu_.Get(), MF_STRING | (look.Checked ? MF_CHECKED : MF_UNCHECKED), id,
                      look.Caption.c_str());
}

void Win32Menu::Update(int index, const ui::MenuItemLook& look) {
    if (!menu_)
        return;
    std::wstring caption = look.Caption;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.fType = look.Separator ? MFT_SEPARATOR : MFT_STRING;
    info.fState = look.Checked ? MFS_CHECKED : MFS_UNCHECKED;
    info.dwTypeData = caption.data();
    ::SetMenuItemInfoW(menu_.Get(), static_cast<UINT>(index), TRUE, &info);
}

std::optional<int> Win32Menu::ShowPopup() {
    const HWND owner = owner_.Handle();
    if (!menu_ || !owner)
        return std::nullopt;
    POINT at{};
    ::GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere, and
    // the message afterwards lets the next click on the tray icon open it again.
    ::SetForegroundWindow(owner);
    tracking_ = true;
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu_.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                         owner, nullptr));
    tracking_ = false;
    ::PostMessageW(owner, WM_NULL, 0, 0);
    if (releaseAfterTracking_)
        menu_.Reset();
    if (chosen == 0)
        return std::nullopt;
    return static_cast<int>(chosen) - 1;
}

void Win32Menu::Release() {
    // The form can unload while the menu is open (the session ends): close the menu first and
    // destroy it once the system no longer tracks it.
    if (tracking_) {
        ::EndMenu();
        releaseAfterTracking_ = true;
        return;
    }
    menu_.Reset();
}

// ---- Timer

Win32Timer::Win32Timer(Win32Form& owner, ui::TimerEvents& events)
    : owner_(owner), events_(events), id_(owner.AttachTimer(*this)) {}

Win32Timer::~Win32Timer() {
    Stop();
    owner_.DetachTimer(id_);
}

void Win32Timer::Stop() {
    if (running_ && owner_.Handle())
        ::KillTimer(owner_.Handle(), id_);
    running_ = false;
}

void Win32Timer::SetInterval(int milliseconds) {
    if (released_)
        return;
    Stop();
    if (milliseconds > 0 && owner_.Handle())
        running_ = ::SetTimer(owner_.Handle(), id_, static_cast<UINT>(milliseconds), nullptr) != 0;
}

void Win32Timer::Elapsed() {
    // KillTimer leaves a WM_TIMER that was already queued: that one is no tick.
    if (running_)
        events_.Tick();
}

void Win32Timer::Release() {
    Stop();
    released_ = true;
}

// ---- Tray icon

std::string TrayTipBytes(std::wstring_view tip) {
    // The first version of the record holds 64 bytes of tip (later ones hold 128).
    constexpr std::size_t MaxBytes = TrayTipRecordBytes - 1;
    std::string bytes;
    for (std::size_t i = 0; i < tip.size();) {
        const bool pair = i + 1 < tip.size() && tip[i] >= 0xD800 && tip[i] <= 0xDBFF;
        const std::size_t length = pair ? 2 : 1;
        const auto one = ansi::Encode(tip.substr(i, length));
        if (!one || bytes.size() + one->size() > MaxBytes)
            break;
        bytes += *one;
        i += length;
    }
    return bytes;
}

Win32TrayIcon::Win32TrayIcon(Win32Form& owner, ui::TrayIconEvents& events)
    : owner_(owner), events_(events) {
    owner_.AttachTray(this);
}

Win32TrayIcon::~Win32TrayIcon() {
    Release();
    owner_.AttachTray(nullptr);
}

bool Win32TrayIcon::Add(const std::wstring& tip) {
    if (released_ || !owner_.Handle())
        return false;
    record_ = {};
    record_.cbSize = TrayRecordSize;
    record_.hWnd = owner_.Handle();
    record_.uID = TrayIconId;
    record_.uFlags = TrayFlags;
    record_.uCallbackMessage = TrayCallbackMessage;
    record_.hIcon = owner_.Icon();
    const std::string bytes = TrayTipBytes(tip);
    std::memcpy(record_.szTip, bytes.data(), bytes.size());
    const bool added = ::Shell_NotifyIconA(NIM_ADD, &record_) != FALSE;
    added_ = added_ || added;
    return added;
}

bool Win32TrayIcon::Remove() {
    if (released_ || record_.cbSize == 0)
        return false;
    added_ = false;
    return ::Shell_NotifyIconA(NIM_DELETE, &record_) != FALSE;
}

void Win32TrayIcon::Release() {
    if (added_)
        Remove();
    released_ = true;
}

void Win32TrayIcon::Callback(LPARAM lParam) {
    // The first version of the record puts the mouse message in lParam.
    events_.Mouse(static_cast<int>(LOWORD(lParam)));
}

// ---- Backend

Win32Backend::Win32Backend() : taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32Form::Procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClass;
    // A second backend in the same process (the tests make many) finds the class registered.
    ::RegisterClassExW(&windowClass);
}

std::unique_ptr<ui::FormPeer> Win32Backend::CreateForm(ui::FormEvents& events) {
    return std::make_unique<Win32Form>(*this, events);
}

std::unique_ptr<ui::ListBoxPeer> Win32Backend::CreateListBox(ui::FormPeer& owner,
                                                             ui::ListBoxEvents& events) {
    return std::make_unique<Win32ListBox>(static_cast<Win32Form&>(owner), events);
}

std::unique_ptr<ui::MenuPeer> Win32Backend::CreateMenu(ui::FormPeer& owner) {
    return std::make_unique<Win32Menu>(static_cast<Win32Form&>(owner));
}

std::unique_ptr<ui::TimerPeer> Win32Backend::CreateTimer(ui::FormPeer& owner,
                                                         ui::TimerEvents& events) {
    return std::make_unique<Win32Timer>(static_cast<Win32Form&>(owner), events);
}

std::unique_ptr<ui::TrayIconPeer> Win32Backend::CreateTrayIcon(ui::FormPeer& owner,
                                                               ui::TrayIconEvents& events) {
    return std::make_unique<Win32TrayIcon>(static_cast<Win32Form&>(owner), events);
}

bool Win32Backend::RunLoop() {
    MSG message;
    while (true) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return true; // WM_QUIT
        if (got == -1)
            return false;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// ---- The tests' access

HWND HandleOf(ui::Form& form) {
    return dynamic_cast<Win32Form&>(ui::PeerAccess::Of(form)).Handle();
}

HWND HandleOf(ui::ListBox& list) {
    return dynamic_cast<Win32ListBox&>(ui::PeerAccess::Of(list)).Handle();
}

HMENU HandleOf(ui::Menu& menu) {
    return dynamic_cast<Win32Menu&>(ui::PeerAccess::Of(menu)).Handle();
}

const NOTIFYICONDATAA& TrayRecordOf(ui::TrayIcon& tray) {
    return dynamic_cast<Win32TrayIcon&>(ui::PeerAccess::Of(tray)).Record();
}

} // namespace varonel::win32
