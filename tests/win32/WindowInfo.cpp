// Test helper: prints what the system knows of a top-level window of another program, so that
// the black-box runs can check its layout and find where to click.
//
//   window_info.exe CAPTION
//
// prints, in UTF-8, one fact per line (a text's line breaks become blanks):
//   window LEFT TOP WIDTH HEIGHT           outer bounds on the screen, pixels
//   client LEFT TOP WIDTH HEIGHT           the client area: its origin on the screen, its size
//   dpi DPI                                the window's own
//   state normal|maximized|minimized
//   enabled 1|0
//   control ID CLASS VISIBLE ENABLED LEFT TOP WIDTH HEIGHT|TEXT
//                                          each child window, by control id, in the client
//                                          area's pixels; VISIBLE and ENABLED are 1 or 0
//   list ID COUNT CURRENT ITEMHEIGHT TOPINDEX   for list and combo boxes, then per entry
//   item ID INDEX SELECTED|TEXT
// Exits 1 when no window has that caption.
//
//   window_info.exe CAPTION --layout
//
// reads a layout (see LayoutCompare.h) from standard input and prints one line for each
// difference between it and the window's controls; exits 1 when there is one.
#include "win32/LayoutCompare.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace {

void Print(const std::wstring& text) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                          bytes, nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

// On one line: each line break becomes a blank.
std::wstring OneLine(std::wstring text) {
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line += text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i];
    }
    return line;
}

std::wstring Text(HWND window) {
    wchar_t text[1024] = {};
    ::SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return OneLine(text);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

int DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const FARPROC proc = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    const auto getDpi =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(proc));
    const UINT dpi = getDpi ? getDpi(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : 96;
}

std::wstring Numbers(std::initializer_list<long> values) {
    std::wstring line;
    for (const long v : values)
        line += L" " + std::to_wstring(v);
    return line;
}

// Entries of a list box or a combo box, which the system hands across processes.
void PrintEntries(HWND control, int id, bool combo) {
    const UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
    const UINT length = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT get = combo ? CB_GETLBTEXT : LB_GETTEXT;
    const auto entries = static_cast<int>(::SendMessageW(control, count, 0, 0));
    const bool extended = !combo && (::GetWindowLongW(control, GWL_STYLE) & LBS_EXTENDEDSEL);
    const auto current = static_cast<int>(::SendMessageW(
        control, combo ? CB_GETCURSEL : (extended ? LB_GETCARETINDEX : LB_GETCURSEL), 0, 0));
    const auto height = static_cast<int>(
        ::SendMessageW(control, combo ? CB_GETITEMHEIGHT : LB_GETITEMHEIGHT, 0, 0));
    const auto top = combo ? 0 : static_cast<int>(::SendMessageW(control, LB_GETTOPINDEX, 0, 0));
    Print(L"list " + std::to_wstring(id) + Numbers({entries, current, height, top}));
    for (int i = 0; i < entries; ++i) {
        const auto at = static_cast<WPARAM>(i);
        const auto size = static_cast<std::size_t>(::SendMessageW(control, length, at, 0));
        std::wstring text(size + 1, L'\0');
        ::SendMessageW(control, get, at, reinterpret_cast<LPARAM>(text.data()));
        text.resize(size);
        text = OneLine(text);
        const bool selected = !combo && ::SendMessageW(control, LB_GETSEL, at, 0) > 0;
        Print(L"item " + std::to_wstring(id) + Numbers({i, selected ? 1 : 0}) + L"|" + text);
    }
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count < 2)
        return 2;
    const HWND window = ::FindWindowW(nullptr, arguments[1]);
    if (!window)
        return 1;
    if (count > 2 && std::wstring(arguments[2]) == L"--layout") {
        const std::string layout{std::istreambuf_iterator<char>(std::cin),
                                 std::istreambuf_iterator<char>()};
        const auto mismatches =
            varonel::testing::ChildMismatches(window, varonel::testing::ParseLayout(layout));
        for (const auto& mismatch : mismatches)
            std::printf("%s\n", mismatch.c_str());
        return mismatches.empty() ? 0 : 1;
    }

    RECT outer{};
    ::GetWindowRect(window, &outer);
    Print(L"window" +
          Numbers({outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}));
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    Print(L"client" + Numbers({origin.x, origin.y, client.right, client.bottom}));
    Print(L"dpi " + std::to_wstring(DpiOf(window)));
    Print(std::wstring(L"state ") + (::IsZoomed(window)   ? L"maximized"
                                     : ::IsIconic(window) ? L"minimized"
                                                          : L"normal"));
    Print(std::wstring(L"enabled ") + (::IsWindowEnabled(window) ? L"1" : L"0"));

    std::vector<HWND> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    std::sort(children.begin(), children.end(),
              [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });
    for (const HWND child : children) {
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        const int id = ::GetDlgCtrlID(child);
        const std::wstring kind = ClassOf(child);
        const bool visible = (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
        Print(L"control " + std::to_wstring(id) + L" " + kind +
              Numbers({visible ? 1 : 0, ::IsWindowEnabled(child) ? 1 : 0, r.left, r.top,
                       r.right - r.left, r.bottom - r.top}) +
              L"|" + Text(child));
        const bool combo = ::lstrcmpiW(kind.c_str(), L"ComboBox") == 0;
        if (combo || ::lstrcmpiW(kind.c_str(), L"ListBox") == 0)
            PrintEntries(child, id, combo);
    }
    std::fflush(stdout);
    return 0;
}
