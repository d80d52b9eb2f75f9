// The user and the system as real messages: mouse messages to the list box, WM_CLOSE, the
// session messages, the tray's callback message, keys for the open popup menu. Events queued
// with Post go to a window of the fixture's own, so any message loop (the program's, the
// popup menu's) handles them in order with everything else.
#include "contract/UiFixture.h"
#include "platform/win32/ui/Win32Ui.h"

#include <deque>

namespace varonel::testing {
namespace {

constexpr wchar_t PostClass[] = L"Varonel.TestPost";

class Win32UiFixture final : public UiFixture {
public:
    Win32UiFixture() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &PostProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = PostClass;
        ::RegisterClassExW(&windowClass);
        poster_.Reset(::CreateWindowExW(0, PostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        windowClass.hInstance, nullptr));
        ::SetWindowLongPtrW(poster_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32UiFixture() override {
        poster_.Reset();
        // Nothing of this test reaches the next one, a pending quit request included.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    ui::Application& App() override { return app_; }

    void ClickEntry(ui::ListBox& list, int index) override {
        const HWND window = win32::HandleOf(list);
        RECT item{};
        ::SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    void PressCloseBox(ui::Form& form) override { Send(form, WM_CLOSE, 0, 0); }

    void TrayMouse(ui::TrayIcon& tray, int code) override {
        Send(tray.Owner(), win32::TrayCallbackMessage, win32::TrayIconId,
             static_cast<LPARAM>(code));
    }

    // The menu's own loop takes keys from the queue: down to the item, then Enter; Escape
    // closes it without a choice.
    void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                          std::function<void()> whileOpen) override {
        if (whileOpen)
            Post(std::move(whileOpen));
        const HWND owner = win32::HandleOf(menu.Owner());
        if (!choice) {
            ::PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        for (int i = 0; i <= *choice; ++i)
            if (!menu.Item(i).IsSeparator())
                ::PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
    }

    void EndSession(ui::Form& form) override {
        Send(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        Send(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }

    void LoseIconNatively(ui::TrayIcon& tray) override {
        NOTIFYICONDATAA record = win32::TrayRecordOf(tray);
        ::Shell_NotifyIconA(NIM_DELETE, &record);
    }

    void AnnounceNotificationArea(ui::Form& form) override {
        Send(form, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    }

    void Post(std::function<void()> event) override {
        posted_.push_back(std::move(event));
        ::PostMessageW(poster_.Get(), WM_APP, 0, 0);
    }

    void LetTimeRun(int milliseconds) override {
        const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        while (true) {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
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
        const auto count = static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const auto length =
                static_cast<std::size_t>(::SendMessageW(window, LB_GETTEXTLEN, i, 0));
            std::wstring text(length + 1, L'\0');
            ::SendMessageW(window, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(length);
            entries.push_back(std::move(text));
        }
        return entries;
    }

    int NativeCurrent(ui::ListBox& list) override {
        const auto index =
            static_cast<int>(::SendMessageW(win32::HandleOf(list), LB_GETCURSEL, 0, 0));
        return index == LB_ERR ? -1 : index;
    }

    ui::MenuItemLook NativeItem(ui::Menu& menu, int index) override {
        const HMENU handle = win32::HandleOf(menu);
        const UINT position = static_cast<UINT>(index);
        const UINT state = ::GetMenuState(handle, position, MF_BYPOSITION);
        wchar_t caption[256] = {};
        ::GetMenuStringW(handle, position, caption, 256, MF_BYPOSITION);
        return {caption, (state & MF_SEPARATOR) != 0, (state & MF_CHECKED) != 0};
    }

    // Changing an icon succeeds only while the notification area holds it.
    bool NativeIconShown(ui::TrayIcon& tray) override {
        NOTIFYICONDATAA record = win32::TrayRecordOf(tray);
        return record.cbSize != 0 && ::Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
    }

    const void* NativeWindow(ui::Form& form) override { return win32::HandleOf(form); }
    bool WindowExists(const void* window) override {
        return window && ::IsWindow(static_cast<HWND>(const_cast<void*>(window)));
    }

private:
    static LRESULT CALLBACK PostProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept {
        auto* self = reinterpret_cast<Win32UiFixture*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_APP || !self || self->posted_.empty())
            return ::DefWindowProcW(window, message, wParam, lParam);
        auto event = std::move(self->posted_.front());
        self->posted_.pop_front();
        event();
        return 0;
    }

    static void Send(ui::Form& form, UINT message, WPARAM wParam, LPARAM lParam) {
        if (const HWND window = win32::HandleOf(form))
            ::SendMessageW(window, message, wParam, lParam);
    }

    win32::ComApartment ole_; // file drops need OLE on the thread
    win32::Win32Backend backend_;
    ui::Application app_{backend_};
    win32::WindowHandle poster_;
    std::deque<std::function<void()>> posted_;
};

} // namespace

std::unique_ptr<UiFixture> MakeUiFixture() {
    return std::make_unique<Win32UiFixture>();
}

} // namespace varonel::testing
