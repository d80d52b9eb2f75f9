#include "platform/win32/ui/Win32Ui.h"

#include "platform/Ansi.h"
#include "platform/win32/resources/Resources.h"
#include "platform/win32/ui/Win32Controls.h"
#include "platform/win32/ui/Win32Drop.h"

#include <algorithm>
#include <cstring>

namespace varonel::win32 {
namespace {

constexpr wchar_t FormClass[] = L"Varonel.Form";
constexpr WORD ProgramIconId = IDI_VARONEL;

HINSTANCE Instance() {
    return ::GetModuleHandleW(nullptr);
}

// Windows 10 1607 and later know each window's DPI; before that, or where the call is
// missing, every window has the system's.
int DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpi = [] {
        const FARPROC proc = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(proc));
    }();
    const UINT dpi = getDpi && window ? getDpi(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : ui::DefaultDpi;
}

struct FormLook {
    DWORD style;
    DWORD extendedStyle;
};

FormLook LookOf(ui::FormStyle style) {
    constexpr DWORD Fixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    switch (style) {
    case ui::FormStyle::Single:
        return {Fixed | WS_MINIMIZEBOX, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT};
    case ui::FormStyle::Dialog:
        return {Fixed, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT};
    case ui::FormStyle::Sizable:
        return {WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT};
    case ui::FormStyle::Hidden:
        break;
    }
    return {Fixed, WS_EX_TOOLWINDOW};
}

} // namespace

HICON LoadProgramIcon(int pixels) {
    if (const auto own = ::LoadImageW(Instance(), MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON,
                                      pixels, pixels, 0))
        return static_cast<HICON>(own);
    // A shared icon must not be destroyed; a copy is the caller's own.
    return ::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION));
}

// ---- Form

Win32Form::Win32Form(Win32Backend& backend, ui::FormEvents& events, ui::FormStyle style)
    : backend_(backend), events_(events), icon_(LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON))),
      bigIcon_(LoadProgramIcon(::GetSystemMetrics(SM_CXICON))) {
    // A top-level window, hidden until shown: only top-level windows hear of the session
    // ending and of the rebuilt notification area. A dialog is owned by the backend's hidden
    // window, which keeps it out of the taskbar.
    const FormLook look = LookOf(style);
    const HWND owner = style == ui::FormStyle::Dialog ? backend.Parking() : nullptr;
    quiet_ = true;
    window_.Reset(::CreateWindowExW(look.extendedStyle, FormClass, L"", look.style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 320, 240, owner, nullptr, Instance(), this));
    quiet_ = false;
    if (window_) {
        ::SendMessageW(window_.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon()));
        ::SendMessageW(window_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon()));
    }
}

Win32Form::~Win32Form() {
    Release();
}

int Win32Form::CurrentDpi() const {
    return DpiOf(window_.Get());
}

IDropTarget* Win32Form::DropTargetForTests() const {
    return drop_.Get();
}

int Win32Form::AttachControl(Win32Control& control) {
    const int id = nextControlId_++;
    controls_[id] = &control;
    return id;
}

UINT_PTR Win32Form::AttachTimer(Win32Timer& timer) {
    const UINT_PTR id = nextTimerId_++;
    timers_[id] = &timer;
    return id;
}

Win32Control* Win32Form::ControlOf(HWND child) const {
    if (!child || ::GetParent(child) != window_.Get())
        return nullptr;
    const auto it = controls_.find(::GetDlgCtrlID(child));
    return it != controls_.end() && it->second->Handle() == child ? it->second : nullptr;
}

void Win32Form::SetCaption(const std::wstring& caption) {
    if (window_)
        ::SetWindowTextW(window_.Get(), caption.c_str());
}

void Win32Form::SetVisible(bool visible) {
    if (!window_)
        return;
    quiet_ = true;
    ::ShowWindow(window_.Get(), visible ? SW_SHOW : SW_HIDE);
    quiet_ = false;
}

void Win32Form::SetEnabled(bool enabled) {
    if (window_)
        ::EnableWindow(window_.Get(), enabled);
}

void Win32Form::SetOwner(ui::FormPeer* owner) {
    if (!window_)
        return;
    const auto* form = dynamic_cast<Win32Form*>(owner);
    HWND handle = form ? form->Handle() : nullptr;
    if (!handle && (::GetWindowLongPtrW(window_.Get(), GWL_EXSTYLE) & WS_EX_APPWINDOW) == 0)
        handle = backend_.Parking();
    // The owner of a top-level window is set through the parent slot.
    ::SetWindowLongPtrW(window_.Get(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handle));
}

ui::PixelRect Win32Form::Bounds() const {
    RECT r{};
    if (window_)
        ::GetWindowRect(window_.Get(), &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32Form::SetBounds(const ui::PixelRect& bounds) {
    if (!window_)
        return;
    quiet_ = true;
    ::SetWindowPos(window_.Get(), nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    quiet_ = false;
}

ui::PixelSize Win32Form::ClientSize() const {
    RECT r{};
    if (window_)
        ::GetClientRect(window_.Get(), &r);
    return {r.right, r.bottom};
}

ui::PixelSize Win32Form::Screen() const {
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

bool Win32Form::Minimized() const {
    return window_ && ::IsIconic(window_.Get());
}

bool Win32Form::Maximized() const {
    return window_ && ::IsZoomed(window_.Get());
}

void Win32Form::AcceptDrops() {
    if (!window_ || drop_)
        return;
    drop_ = DropTarget::Register(
        backend_.Apartment(), window_.Get(),
        [this](const std::vector<std::wstring>& paths) { events_.FilesDropped(paths); });
}

void Win32Form::Refresh() {
    if (window_)
        ::RedrawWindow(window_.Get(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32Form::Release() {
    if (drop_) {
        drop_->Revoke();
        drop_.Reset();
    }
    // As for a control: what the window reports while it is destroyed is no event.
    const WindowHandle doomed = std::move(window_);
}

// The system has moved the window to a display of another DPI and suggests its new bounds.
void Win32Form::TakeDpi(const RECT& suggested) {
    for (const auto& [id, control] : controls_)
        control->ApplyFont();
    ::SetWindowPos(window_.Get(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    events_.DpiChanged();
}

// The wait pointer covers every window of the program; otherwise a control may have its own.
// Standard controls pass WM_SETCURSOR to their parent first, so the form decides for them.
bool Win32Form::SetCursorFor(HWND child, WORD hit) {
    if (backend_.Waiting()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return true;
    }
    if (hit != HTCLIENT)
        return false;
    const Win32Control* control = ControlOf(child);
    const HCURSOR pointer = control ? control->Pointer() : nullptr;
    if (!pointer)
        return false;
    ::SetCursor(pointer);
    return true;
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
        if (lParam != 0) {
            if (Win32Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
                control->Command(HIWORD(wParam));
                return 0;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (const Win32Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            if (const auto colour = control->TextColour()) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, *colour);
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        break;
    case WM_SETCURSOR:
        if (SetCursorFor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)))
            return TRUE;
        break;
    case WM_SIZE:
        if (!quiet_)
            events_.Resized();
        // The controls that Resize moved can leave pieces of their old pictures behind, and
        // miss the strip a drag step uncovered: the whole window is painted anew.
        if (window_)
            ::RedrawWindow(window_.Get(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_GETMINMAXINFO: {
        // Asked for every change of size, the user's drag of the border and SetWindowPos alike,
        // so the window is never made smaller, not even for one step of a drag.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = std::max<LONG>(limits->ptMinTrackSize.x, minimum_.Width);
        limits->ptMinTrackSize.y = std::max<LONG>(limits->ptMinTrackSize.y, minimum_.Height);
        return 0;
    }
    case WM_DPICHANGED:
        TakeDpi(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DISPLAYCHANGE:
        events_.DisplayChanged();
        return 0;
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
        ::AppendMenuW(menu_.Get(),
                      static_cast<UINT>(MF_STRING | (look.Checked ? MF_CHECKED : MF_UNCHECKED)), id,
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

namespace {

ui::TrayMouse TrayMouseOf(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
        return ui::TrayMouse::Move;
    case WM_LBUTTONDOWN:
        return ui::TrayMouse::LeftDown;
    case WM_LBUTTONUP:
        return ui::TrayMouse::LeftUp;
    case WM_LBUTTONDBLCLK:
        return ui::TrayMouse::LeftDoubleClick;
    case WM_RBUTTONDOWN:
        return ui::TrayMouse::RightDown;
    case WM_RBUTTONUP:
        return ui::TrayMouse::RightUp;
    case WM_RBUTTONDBLCLK:
        return ui::TrayMouse::RightDoubleClick;
    default:
        return ui::TrayMouse::Other;
    }
}

} // namespace

void Win32TrayIcon::Callback(LPARAM lParam) {
    // The first version of the record puts the mouse message in lParam.
    events_.Mouse(TrayMouseOf(LOWORD(lParam)));
}

// ---- Backend

Win32Backend::Win32Backend(ComApartment& com)
    : com_(com), taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32Form::Procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClass;
    // A second backend in the same process (the tests make many) finds the class registered.
    formClass_ = ::RegisterClassExW(&windowClass);
    if (!formClass_)
        formClass_ = static_cast<ATOM>(::GetClassInfoExW(Instance(), FormClass, &windowClass));
    Win32Picture::RegisterClass();
}

namespace {

// The backend whose idle work a thread timer stands for: the timer procedure gets only the id.
std::map<UINT_PTR, Win32Backend*>& IdleTimers() {
    static std::map<UINT_PTR, Win32Backend*> timers;
    return timers;
}

} // namespace

Win32Backend::~Win32Backend() {
    if (idleTimer_) {
        ::KillTimer(nullptr, idleTimer_);
        IdleTimers().erase(idleTimer_);
    }
}

void Win32Backend::WhenIdle(std::function<void()> work) {
    idle_.push_back(std::move(work));
    if (idleTimer_)
        return;
    idleTimer_ = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Win32Backend::IdleElapsed);
    if (idleTimer_)
        IdleTimers()[idleTimer_] = this;
    else
        RunIdleWork(); // no timer to be had: the work runs now rather than never
}

namespace {

// A key or button going down, not one let go: the release of a key that moved the selection
// leaves the work for the new entry to finish. PM_QS_INPUT alone delivers no sent message, so
// no window procedure runs inside the work that asks.
bool PressWaiting() {
    if (HIWORD(::GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) == 0)
        return false;
    const auto waiting = [](UINT first, UINT last) {
        MSG message;
        return ::PeekMessageW(&message, nullptr, first, last,
                              PM_NOREMOVE | PM_NOYIELD | PM_QS_INPUT) != 0;
    };
    return waiting(WM_KEYDOWN, WM_KEYDOWN) || waiting(WM_SYSKEYDOWN, WM_SYSKEYDOWN) ||
           waiting(WM_LBUTTONDOWN, WM_LBUTTONDOWN) || waiting(WM_RBUTTONDOWN, WM_RBUTTONDOWN) ||
           waiting(WM_MBUTTONDOWN, WM_MBUTTONDOWN);
}

// How long a "no" stands. A decoding asks between its bands, hundreds of times a picture, and
// each question is a round trip to the window system, six of them while a key's release waits
// (as when a held key is let go during the last decoding): answered afresh every time, the
// questions took as long as the decoding itself. A press is noticed this much later at most.
constexpr auto NoPressStands = std::chrono::milliseconds(4);

} // namespace

bool Win32Backend::InputWaiting() {
    const auto now = std::chrono::steady_clock::now();
    if (now - noPress_ < NoPressStands)
        return false;
    if (PressWaiting())
        return true;
    noPress_ = now;
    return false;
}

void CALLBACK Win32Backend::IdleElapsed(HWND, UINT, UINT_PTR id, DWORD) noexcept {
    ::KillTimer(nullptr, id);
    auto& timers = IdleTimers();
    const auto found = timers.find(id);
    if (found == timers.end())
        return;
    Win32Backend& backend = *found->second;
    timers.erase(found);
    backend.idleTimer_ = 0;
    backend.RunIdleWork();
}

void Win32Backend::RunIdleWork() {
    const auto round = std::exchange(idle_, {});
    for (const auto& work : round)
        work();
}

HWND Win32Backend::Parking() {
    if (!parking_)
        parking_.Reset(::CreateWindowExW(WS_EX_TOOLWINDOW, FormClass, L"", WS_POPUP, 0, 0, 0, 0,
                                         nullptr, nullptr, Instance(), nullptr));
    return parking_.Get();
}

HFONT Win32Backend::Font(int dpi, bool underline) {
    auto& font = fonts_[{dpi, underline}];
    if (!font)
        font.Reset(::CreateFontW(-::MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE,
                                 underline ? TRUE : FALSE, FALSE, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック"));
    return font.Get();
}

std::unique_ptr<ui::FormPeer> Win32Backend::CreateForm(ui::FormEvents& events,
                                                       ui::FormStyle style) {
    return std::make_unique<Win32Form>(*this, events, style);
}

std::unique_ptr<ui::ControlPeer> Win32Backend::CreateControl(ui::FormPeer& owner,
                                                             const ui::ControlDesign& design,
                                                             ui::ControlEvents& events) {
    return std::make_unique<Win32Control>(static_cast<Win32Form&>(owner), design, events);
}

std::unique_ptr<ui::LabelPeer> Win32Backend::CreateLabel(ui::FormPeer& owner,
                                                         ui::ControlEvents& events) {
    return std::make_unique<Win32Label>(static_cast<Win32Form&>(owner), events);
}

std::unique_ptr<ui::ListPeer> Win32Backend::CreateList(ui::FormPeer& owner,
                                                       const ui::ControlDesign& design,
                                                       ui::ControlEvents& events) {
    return std::make_unique<Win32List>(static_cast<Win32Form&>(owner), design, events);
}

std::unique_ptr<ui::PicturePeer> Win32Backend::CreatePicture(ui::FormPeer& owner,
                                                             const ui::ControlDesign& design,
                                                             ui::ControlEvents& events) {
    return std::make_unique<Win32Picture>(static_cast<Win32Form&>(owner), design, events);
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

// Tab and the arrow keys move between the controls of a form as they do in a dialog.
void Win32Backend::Dispatch(MSG& message) {
    const HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && ::GetClassLongPtrW(root, GCW_ATOM) == formClass_ &&
        ::IsDialogMessageW(root, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool Win32Backend::RunLoop() {
    MSG message;
    while (true) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return true; // WM_QUIT
        if (got == -1)
            return false;
        Dispatch(message);
    }
}

bool Win32Backend::RunModal(const std::function<bool()>& done) {
    if (done())
        return true;
    MSG message;
    while (true) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The outer loop is the one to end.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (got == -1)
            return false;
        Dispatch(message);
        if (done())
            return true;
    }
}

void Win32Backend::SetWaitPointer(bool waiting) {
    waiting_ = waiting;
    // At once, not only when the mouse next moves; shared cursors are not destroyed.
    ::SetCursor(::LoadCursorW(nullptr, waiting ? IDC_WAIT : IDC_ARROW));
}

int Win32Backend::Collate(std::wstring_view a, std::wstring_view b) {
    const int result =
        ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                         b.data(), static_cast<int>(b.size()));
    if (result != 0)
        return result - CSTR_EQUAL;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1); // not expected: an unknown locale
}

// The system's sort key for the same locale and flags as Collate: comparing two of them byte by
// byte gives what comparing their texts does.
bool Win32Backend::AppendSortKey(std::wstring_view text, std::string& keys) {
    constexpr DWORD Flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    // An empty length is refused; the empty text is given with its terminating null instead.
    const wchar_t* source = text.empty() ? L"" : text.data();
    const int length = text.empty() ? -1 : static_cast<int>(text.size());
    const int bytes = ::LCMapStringW(LOCALE_USER_DEFAULT, Flags, source, length, nullptr, 0);
    if (bytes <= 0)
        return false;
    const std::size_t start = keys.size();
    keys.resize(start + static_cast<std::size_t>(bytes));
    // With LCMAP_SORTKEY the destination is bytes, though typed as characters.
    if (::LCMapStringW(LOCALE_USER_DEFAULT, Flags, source, length,
                       reinterpret_cast<LPWSTR>(keys.data() + start), bytes) != bytes) {
        keys.resize(start);
        return false;
    }
    keys.pop_back(); // the terminating zero
    return true;
}

std::shared_ptr<const Image> Win32Backend::ProgramIcon(int pixels) {
    auto image = std::make_shared<Image>(Image::Filled(pixels, pixels, {}));
    const IconHandle icon(LoadProgramIcon(pixels));
    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels;
    info.bmiHeader.biHeight = -pixels;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const BitmapHandle bitmap(
        ::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits)
        return image;
    const ScopedSelection selected(dc.Get(), bitmap.Get());
    const RECT all{0, 0, pixels, pixels};
    ::FillRect(dc.Get(), &all, ::GetSysColorBrush(COLOR_WINDOW));
    ::DrawIconEx(dc.Get(), 0, 0, icon.Get(), pixels, pixels, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    std::memcpy(image->Row(0), bits, image->SizeBytes()); // the same top-down padded rows
    return image;
}

// ---- The tests' access

HWND HandleOf(ui::Form& form) {
    return dynamic_cast<Win32Form&>(ui::PeerAccess::Of(form)).Handle();
}

HWND HandleOf(ui::Control& control) {
    return dynamic_cast<Win32Control&>(ui::PeerAccess::Of(control)).Handle();
}

IDropTarget* DropTargetOf(ui::Form& form) {
    return dynamic_cast<Win32Form&>(ui::PeerAccess::Of(form)).DropTargetForTests();
}

IDropTarget* DropTargetOf(ui::Control& control) {
    return dynamic_cast<Win32Control&>(ui::PeerAccess::Of(control)).DropTargetForTests();
}

HMENU HandleOf(ui::Menu& menu) {
    return dynamic_cast<Win32Menu&>(ui::PeerAccess::Of(menu)).Handle();
}

const NOTIFYICONDATAA& TrayRecordOf(ui::TrayIcon& tray) {
    return dynamic_cast<Win32TrayIcon&>(ui::PeerAccess::Of(tray)).Record();
}

} // namespace varonel::win32
