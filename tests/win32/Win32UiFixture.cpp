// The user and the system as real messages: mouse messages to the list box, WM_CLOSE, the
// session messages, the tray's callback message, keys for the open popup menu. Events queued
// with Post go to a window of the fixture's own, so any message loop (the program's, the
// popup menu's) handles them in order with everything else.
#include "contract/UiFixture.h"
#include "platform/win32/ui/Win32Ui.h"
#include "win32/FileDropData.h"

#include <deque>
#include <vector>

namespace varonel::testing {
namespace {

// Plays the user and the system against the program's forms and reads the outcome back from the
// native windows. Most actions are sent, so their handlers have finished when the call returns;
// popup keys and Post events are posted and wait until some message loop takes them. Post stores a
// function in a queue and posts one message to a hidden window, whose procedure runs the function
// at the front. All of it belongs on the thread that made the fixture, because that thread owns
// the windows and the queue.
constexpr wchar_t PostClass[] = L"Varonel.TestPost";

// Other leaves the switch and becomes a middle button press, a message that none of the named
// events uses.
UINT MouseMessageOf(ui::TrayMouse event) {
    switch (event) {
    case ui::TrayMouse::Move:
        return WM_MOUSEMOVE;
    case ui::TrayMouse::LeftDown:
        return WM_LBUTTONDOWN;
    case ui::TrayMouse::LeftUp:
        return WM_LBUTTONUP;
    case ui::TrayMouse::LeftDoubleClick:
        return WM_LBUTTONDBLCLK;
    case ui::TrayMouse::RightDown:
        return WM_RBUTTONDOWN;
    case ui::TrayMouse::RightUp:
        return WM_RBUTTONUP;
    case ui::TrayMouse::RightDoubleClick:
        return WM_RBUTTONDBLCLK;
    case ui::TrayMouse::Other:
        break;
    }
    return WM_MBUTTONDOWN;
}

// The position is in client coordinates of the window. MK_LBUTTON is set for the press only, since
// by the release the button is up; keys carries Ctrl or Shift through both messages.
void ClickAt(HWND window, LPARAM at, WPARAM keys) {
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    ::SendMessageW(window, WM_LBUTTONUP, keys, at);
}

std::wstring WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    // The length leaves out the terminating null, which GetWindowTextW also writes. For "abc" the
    // length is 3, the buffer holds 4, and the resize cuts the null off again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

class Win32UiFixture final : public UiFixture {
public:
    // The class stays registered when a fixture ends. For a later fixture in the same process the
    // registration therefore fails, and its window is made from the class already there.
    Win32UiFixture() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &PostProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = PostClass;
        ::RegisterClassExW(&windowClass);
        // A message-only window is not shown, enumerated or reached by broadcasts, so it stays out
        // of ChangeDisplay. Its user data is set after creation; until then PostProcedure finds no
        // fixture and leaves messages to the default handling.
        poster_.Reset(::CreateWindowExW(0, PostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        windowClass.hInstance, nullptr));
        ::SetWindowLongPtrW(poster_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32UiFixture() override {
        // The window goes before the queue is emptied, so no event still waiting can run against a
        // test that is over.
        poster_.Reset();
        // Nothing of this test reaches the next one, a pending quit request included.
        MSG message;
        // Messages are removed but not dispatched, so no handler runs here. Without a window
        // filter, WM_QUIT is taken as well.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    ui::Application& App() override { return app_; }

    void ClickEntry(ui::ListBox& list, int index) override { ClickEntry(list, index, Key::None); }

    void ClickEntry(ui::ListBox& list, int index, Key key) override {
        const HWND window = win32::HandleOf(list);
        // The list box gives the entry's rectangle in its own client coordinates, which is what
        // ClickAt expects; two pixels in from the corner lies inside the entry.
        RECT item{};
        ::SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        const WPARAM keys = key == Key::Ctrl ? MK_CONTROL : key == Key::Shift ? MK_SHIFT : 0;
        ClickAt(window, MAKELPARAM(item.left + 2, item.top + 2), keys);
    }

    // The list drops down; a click on its entry chooses it and closes the list again.
    void ChooseEntry(ui::ComboBox& combo, int index) override {
        const HWND window = win32::HandleOf(combo);
        ::SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
        // The dropped list is a window of its own, with its own coordinates, and this call finds
        // it. cbSize must be filled in first or the call fails.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(window, &info);
        RECT item{};
        ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        // The pointer moves onto the entry before it presses, as a real one would.
        const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
        ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
        ClickAt(info.hwndList, at, 0);
        ::SendMessageW(window, CB_SHOWDROPDOWN, FALSE, 0);
    }

    void Click(ui::Control& control) override {
        const HWND window = win32::HandleOf(control);
        // The messages go straight to the control's window, so neither the real pointer nor a
        // window lying on top affects the click.
        ClickAt(window, MAKELPARAM(2, 2), 0);
    }

    void DoubleClick(ui::Control& control) override {
        const HWND window = win32::HandleOf(control);
        const LPARAM at = MAKELPARAM(3, 3);
        // Windows delivers the second press of a double click as WM_LBUTTONDBLCLK instead of
        // another WM_LBUTTONDOWN. The control thus sees a whole single click first.
        ClickAt(window, at, 0);
        ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    // Keys as the keyboard would send them: select everything, then the characters.
    void Type(ui::TextBox& box, const std::wstring& text) override {
        const HWND window = win32::HandleOf(box);
        ::SetFocus(window);
        ::SendMessageW(window, EM_SETSEL, 0, -1);
        // With everything selected, the first character typed replaces the old text. An empty text
        // has no such character, so a backspace deletes the selection instead.
        if (text.empty())
            ::SendMessageW(window, WM_CHAR, VK_BACK, 0);
        for (const wchar_t c : text)
            ::SendMessageW(window, WM_CHAR, c, 1);
    }

    // The focus messages are handled before SetFocus returns, so the effects of leaving the
    // previous control have already happened.
    void Focus(ui::Control& control) override { ::SetFocus(win32::HandleOf(control)); }

    bool DropFiles(ui::Form& form, const std::vector<std::wstring>& paths) override {
        return DropOn(win32::DropTargetOf(form), paths);
    }
    bool DropFiles(ui::Control& control, const std::vector<std::wstring>& paths) override {
        return DropOn(win32::DropTargetOf(control), paths);
    }

    // Width and height are those of the whole window, frame included. SWP_NOMOVE makes the two
    // zeros before them count for nothing.
    void ResizeByUser(ui::Form& form, int width, int height) override {
        ::SetWindowPos(win32::HandleOf(form), nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // What the caption's buttons send.
    void Maximize(ui::Form& form) override { Send(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }
    void Restore(ui::Form& form) override { Send(form, WM_SYSCOMMAND, SC_RESTORE, 0); }

    void PressCloseBox(ui::Form& form) override { Send(form, WM_CLOSE, 0, 0); }

    // The shell's callback with the mouse message that stands for the event.
    void TrayMouse(ui::TrayIcon& tray, ui::TrayMouse event) override {
        // The callback carries the icon's id in wParam and the mouse message in lParam.
        Send(tray.Owner(), win32::TrayCallbackMessage, win32::TrayIconId,
             static_cast<LPARAM>(MouseMessageOf(event)));
    }

    // The menu's own loop takes keys from the queue: down to the item, then Enter; Escape
    // closes it without a choice.
    void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                          std::function<void()> whileOpen) override {
        // To be called before the menu opens: all of this waits in the queue until the menu's loop
        // reads it. The function is posted ahead of the keys, so it runs while the menu is still
        // open.
        if (whileOpen)
            Post(std::move(whileOpen));
        const HWND owner = win32::HandleOf(menu.Owner());
        if (!choice) {
            ::PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        // The arrow key passes over separators, so they get no key press. For the items A,
        // separator, B and choice 2, two presses are posted: the first reaches A, the second B.
        for (int i = 0; i <= *choice; ++i)
            if (!menu.Item(i).IsSeparator())
                ::PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
    }

    void EndSession(ui::Form& form) override {
        // The answer to the query is not looked at: the end of the session follows even if the
        // form objects.
        Send(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        Send(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }

    void ChangeDisplay() override {
        // As the system sends it: to each top-level window, with the colour depth and the size.
        const LPARAM size =
            MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        // The windows are gathered first and sent the message afterwards, so a handler that opens
        // or closes windows does not do so during the enumeration.
        std::vector<HWND> windows;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM found) {
                // TRUE keeps the enumeration going to the next window.
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        for (const HWND window : windows)
            ::SendMessageW(window, WM_DISPLAYCHANGE, 32, size);
    }

    void LoseIconNatively(ui::TrayIcon& tray) override {
        // The icon is deleted through the shell directly, without a call to the tray object that
        // would tell it so.
        NOTIFYICONDATAA record = win32::TrayRecordOf(tray);
        ::Shell_NotifyIconA(NIM_DELETE, &record);
    }

    void AnnounceNotificationArea(ui::Form& form) override {
        // The shell broadcasts this message when it has created the taskbar. Registering the same
        // name yields the same number in every program, so the form can recognise it.
        Send(form, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    }

    void Post(std::function<void()> event) override {
        // One function and one message go in together, so each WM_APP finds its function at the
        // front. The function goes first, so it is there when the message is handled.
        posted_.push_back(std::move(event));
        ::PostMessageW(poster_.Get(), WM_APP, 0, 0);
    }

    void HoldIdleWork() override {}
    void LetTimeRun(int milliseconds) override {
        const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        while (true) {
            MSG message;
            // The queue is emptied before the clock is read, so even a time of 0 handles what is
            // already waiting.
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            // The wait ends at a new message or when the time is up, and is then set anew for the
            // rest: a message after 120 of 300 milliseconds leaves a wait of 180. Checking the end
            // first keeps the unsigned difference from wrapping.
            const ULONGLONG now = ::GetTickCount64();
            if (now >= end)
                return;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now),
                                        QS_ALLINPUT);
        }
    }

    std::vector<std::wstring> NativeEntries(ui::ListBox& list) override {
        const HWND window = win32::HandleOf(list);
        std::vector<std::wstring> entries;
        // A failed count is LB_ERR, which is -1: the loop does not run and the result is empty.
        const auto count = static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const auto length = static_cast<std::size_t>(
                ::SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            // One character more than the length, for the null that LB_GETTEXT writes; the resize
            // then drops it.
            std::wstring text(length + 1, L'\0');
            ::SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
            text.resize(length);
            entries.push_back(std::move(text));
        }
        return entries;
    }

    int NativeCurrent(ui::ListBox& list) override {
        // In an extended list the current entry is the one with the caret, which need not be
        // selected, so it has its own message.
        const UINT message =
            list.Style() == ui::ListStyle::Extended ? LB_GETCARETINDEX : LB_GETCURSEL;
        const auto index = static_cast<int>(::SendMessageW(win32::HandleOf(list), message, 0, 0));
        return index == LB_ERR ? -1 : index;
    }

    std::vector<bool> NativeSelection(ui::ListBox& list) override {
        const HWND window = win32::HandleOf(list);
        const auto count = static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0));
        std::vector<bool> selected;
        // LB_GETSEL answers above zero for a selected entry, zero for an unselected one and below
        // zero on an error, which counts here as unselected.
        for (int i = 0; i < count; ++i)
            selected.push_back(::SendMessageW(window, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
        return selected;
    }

    std::vector<std::wstring> NativeEntries(ui::ComboBox& combo) override {
        const HWND window = win32::HandleOf(combo);
        std::vector<std::wstring> entries;
        const auto count = static_cast<int>(::SendMessageW(window, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const auto length = static_cast<std::size_t>(
                ::SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            std::wstring text(length + 1, L'\0');
            ::SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
            text.resize(length);
            entries.push_back(std::move(text));
        }
        return entries;
    }

    int NativeCurrent(ui::ComboBox& combo) override {
        const auto index =
            static_cast<int>(::SendMessageW(win32::HandleOf(combo), CB_GETCURSEL, 0, 0));
        // CB_ERR means that no entry is chosen.
        return index == CB_ERR ? -1 : index;
    }

    ui::PixelRect NativeBounds(ui::Control& control) override {
        const HWND window = win32::HandleOf(control);
        // The window's rectangle is in screen coordinates and is mapped, as two points, to the
        // parent's client area. A control at 310,240 in a parent whose client area starts at
        // 300,200 comes out at 10,40.
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    ui::PixelRect NativeBounds(ui::Form& form) override {
        // A form's place stays in screen coordinates, and its size includes the frame, unlike
        // NativeClientSize.
        RECT r{};
        ::GetWindowRect(win32::HandleOf(form), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    ui::PixelSize NativeClientSize(ui::Form& form) override {
        RECT r{};
        ::GetClientRect(win32::HandleOf(form), &r);
        return {r.right, r.bottom};
    }

    ui::PixelSize NativeScreen() override {
        return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }

    // The control's own flag: its form may be hidden.
    bool NativeVisible(ui::Control& control) override {
        // IsWindowVisible would also ask every parent window, and so answer no for a shown control
        // on a hidden form.
        return (::GetWindowLongPtrW(win32::HandleOf(control), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool NativeVisible(ui::Form& form) override {
        return ::IsWindowVisible(win32::HandleOf(form)) != FALSE;
    }
    bool NativeEnabled(ui::Control& control) override {
        return ::IsWindowEnabled(win32::HandleOf(control)) != FALSE;
    }
    bool NativeEnabled(ui::Form& form) override {
        return ::IsWindowEnabled(win32::HandleOf(form)) != FALSE;
    }
    std::wstring NativeText(ui::Control& control) override {
        return WindowText(win32::HandleOf(control));
    }
    bool NativeChecked(ui::Control& control) override {
        // A check box in the third, indeterminate state counts as not checked.
        return ::SendMessageW(win32::HandleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    // The pixels as they are on the screen, copied from the window's device context: what
    // the control painted and left there, not what it would paint afresh (as PrintWindow
    // would have it do).
    Drawing Drawn(ui::Label& label) override {
        // RDW_UPDATENOW without RDW_INVALIDATE carries out painting that is already due and marks
        // nothing new for painting.
        const HWND window = win32::HandleOf(label);
        ::RedrawWindow(::GetParent(window), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client{};
        ::GetClientRect(window, &client);
        Drawing drawing{client.right, client.bottom, {}};
        // A label without an area has no pixels to copy, and a bitmap of zero size could not be
        // made.
        if (drawing.Width <= 0 || drawing.Height <= 0)
            return drawing;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = drawing.Width;
        info.bmiHeader.biHeight = -drawing.Height; // top-down rows
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so the pixels lie in one unbroken run.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const win32::BitmapHandle bitmap(
            ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        const win32::MemoryDc copy(::CreateCompatibleDC(nullptr));
        // On failure the drawing keeps its size but has no pixels.
        if (!bitmap || !copy || !bits)
            return drawing;
        {
            // The inner block ends the selection and releases the window's device context before
            // the pixels are read.
            const win32::ScopedSelection selected(copy.Get(), bitmap.Get());
            const win32::WindowDc screen(window);
            ::BitBlt(copy.Get(), 0, 0, drawing.Width, drawing.Height, screen.Get(), 0, 0, SRCCOPY);
        }
        ::GdiFlush();
        // GDI may hold drawing calls back, hence the flush before this memory is read. The memory
        // belongs to the bitmap, so the pixels are copied out while it lives; the mask drops the
        // unused top byte and leaves 0xRRGGBB.
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < drawing.Width * drawing.Height; ++i)
            drawing.Pixels.push_back(pixels[i] & 0xFFFFFF);
        return drawing;
    }

    // As the system asks when the mouse moves over the control.
    Pointer PointerOver(ui::Control& control) override {
        // The cursor is cleared first, so one left by an earlier call cannot pass for this
        // control's answer. If nobody sets one, the result is Other.
        const HWND window = win32::HandleOf(control);
        ::SetCursor(nullptr);
        ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // LoadCursorW returns a shared handle for a system cursor, so comparing handles is enough.
        const HCURSOR shown = ::GetCursor();
        if (shown == ::LoadCursorW(nullptr, IDC_WAIT))
            return Pointer::Wait;
        if (shown == ::LoadCursorW(nullptr, IDC_UPARROW))
            return Pointer::UpArrow;
        return shown == ::LoadCursorW(nullptr, IDC_ARROW) ? Pointer::Arrow : Pointer::Other;
    }

    ui::MenuItemLook NativeItem(ui::Menu& menu, int index) override {
        const HMENU handle = win32::HandleOf(menu);
        const UINT position = static_cast<UINT>(index);
        const UINT state = ::GetMenuState(handle, position, MF_BYPOSITION);
        // The buffer takes 255 characters and the null; a longer caption would be cut there.
        wchar_t caption[256] = {};
        ::GetMenuStringW(handle, position, caption, 256, MF_BYPOSITION);
        return {caption, (state & MF_SEPARATOR) != 0, (state & MF_CHECKED) != 0};
    }

    // Changing an icon succeeds only while the notification area holds it.
    bool NativeIconShown(ui::TrayIcon& tray) override {
        NOTIFYICONDATAA record = win32::TrayRecordOf(tray);
        // A record with no size is answered with false, without asking the shell.
        return record.cbSize != 0 && ::Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
    }

    const void* NativeWindow(ui::Form& form) override { return win32::HandleOf(form); }
    // Takes a handle kept from NativeWindow, so a test can still ask after the form has let its
    // window go. Null counts as no window.
    bool WindowExists(const void* window) override {
        return window && ::IsWindow(static_cast<HWND>(const_cast<void*>(window)));
    }

private:
    // Being noexcept, this ends the program if an event throws, rather than letting the exception
    // pass through the system's message dispatch.
    static LRESULT CALLBACK PostProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept {
        auto* self = reinterpret_cast<Win32UiFixture*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_APP || !self || self->posted_.empty())
            return ::DefWindowProcW(window, message, wParam, lParam);
        // The function is taken off the queue before it runs. It may start a message loop itself,
        // and the next WM_APP handled there must find the next function, not this one again.
        auto event = std::move(self->posted_.front());
        self->posted_.pop_front();
        event();
        return 0;
    }

    static void Send(ui::Form& form, UINT message, WPARAM wParam, LPARAM lParam) {
        // A form without a window gets nothing.
        if (const HWND window = win32::HandleOf(form))
            ::SendMessageW(window, message, wParam, lParam);
    }

    // The order counts: the backend needs the apartment and the application needs the backend.
    // Destruction runs the other way, so COM outlives them both.
    win32::ComApartment com_;
    win32::Win32Backend backend_{com_};
    ui::Application app_{backend_};
    win32::WindowHandle poster_;
    std::deque<std::function<void()>> posted_;
};

} // namespace

// Callers see only the UiFixture interface and own the result.
std::unique_ptr<UiFixture> MakeUiFixture() {
    return std::make_unique<Win32UiFixture>();
}

} // namespace varonel::testing
