/*
 * Turns a text table of designed controls into places and holds a window's real children against
 * them. ParseLayout adds each container's corner to its contents, so places end up in twips from
 * the client area, and ChildMismatches pairs the lines with the child windows by position, not by
 * name. DesignedRect turns a place into pixels at the window's DPI, and Describe words a
 * difference. The window is read through its handle and messages alone, so it may belong to
 * another program.
 */
#include "win32/LayoutCompare.h"

#include "platform/ui/Twips.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <sstream>

namespace varonel::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return text;
}

std::string Narrow(const std::wstring& text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

// Asked of the control itself: for another program's window GetWindowText gives only what the
// system keeps as its title, not an edit's or a combo box's text.
std::wstring WindowTextOf(HWND window) {
    const auto length = static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    // The reported length may exceed the real text, so the result is cut at its first null; the
    // extra character is room for the terminator.
    std::wstring text(length + 1, L'\0');
    ::SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

int DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up at run time because older Windows has no GetDpiForWindow, and a direct import
    // would keep the program from starting there. Without it, or when it answers 0, the default
    // DPI serves.
    const FARPROC proc = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    const auto getDpi =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(proc));
    const UINT dpi = getDpi ? getDpi(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : ui::DefaultDpi;
}

} // namespace

RECT DesignedRect(int left, int top, int width, int height, int dpi, Fit fit, const RECT& got) {
    // The far edges are converted, not the sizes, so controls that touch in twips touch in pixels
    // too. At 96 DPI, left 120 and width 1200 give edges 8 and 88.
    RECT want{ui::TwipsToPixels(left, dpi), ui::TwipsToPixels(top, dpi),
              ui::TwipsToPixels(left + width, dpi), ui::TwipsToPixels(top + height, dpi)};
    // A size the design leaves open is copied from the real window, so only the position, and for
    // NoHeight the width, can still differ.
    if (fit != Fit::Whole)
        want.bottom = want.top + (got.bottom - got.top);
    if (fit == Fit::NoSize)
        want.right = want.left + (got.right - got.left);
    return want;
}

std::string Describe(const std::string& name, const RECT& got, const RECT& want) {
    const auto rect = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    return name + ": " + rect(got) + ", designed " + rect(want);
}

std::vector<LayoutLine> ParseLayout(const std::string& utf8) {
    std::vector<LayoutLine> layout;
    std::map<std::string, std::pair<int, int>> corners; // a container's place, twips
    std::istringstream lines(utf8);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // An empty last field is not delivered: a line ending in the bar after its height has
        // seven fields and is skipped, so a line without text needs something in its flags.
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        if (fields.size() < 8)
            continue;
        LayoutLine place;
        place.name = fields[0];
        place.kind = Wide(fields[1]);
        // A container must come before its contents; an unknown name counts from the client area's
        // corner. With a frame at (240, 480), a control at 120, 60 lands at (360, 540).
        const auto container = corners.find(fields[2]);
        const std::pair<int, int> origin =
            container != corners.end() ? container->second : std::pair<int, int>{0, 0};
        place.left = origin.first + std::stoi(fields[3]);
        place.top = origin.second + std::stoi(fields[4]);
        place.width = std::stoi(fields[5]);
        place.height = std::stoi(fields[6]);
        const std::string& flags = fields[7];
        place.fit = flags.find("nosize") != std::string::npos     ? Fit::NoSize
                    : flags.find("noheight") != std::string::npos ? Fit::NoHeight
                                                                  : Fit::Whole;
        place.hidden = flags.find("hidden") != std::string::npos;
        if (fields.size() >= 9 && fields[8] != "-") {
            place.checkText = true;
            place.text = Wide(fields[8]);
        }
        // The summed place is kept, so a container inside another passes both offsets on.
        corners[place.name] = {place.left, place.top};
        layout.push_back(std::move(place));
    }
    return layout;
}

std::vector<std::string> ChildMismatches(HWND window, const std::vector<LayoutLine>& layout) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    // The walk follows the z-order, which can change, so control IDs set the order; the layout
    // must list its lines by ascending ID.
    std::sort(children.begin(), children.end(),
              [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });

    std::vector<std::string> mismatches;
    const int dpi = DpiOf(window);
    const std::size_t common = std::min(children.size(), layout.size());
    for (std::size_t i = 0; i < common; ++i) {
        const HWND child = children[i];
        const LayoutLine& place = layout[i];
        RECT got{};
        ::GetWindowRect(child, &got);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&got), 2);
        const RECT want =
            DesignedRect(place.left, place.top, place.width, place.height, dpi, place.fit, got);
        if (!::EqualRect(&got, &want))
            mismatches.push_back(Describe(place.name, got, want));
        wchar_t kind[64] = {};
        ::GetClassNameW(child, kind, 64);
        if (::lstrcmpiW(kind, place.kind.c_str()) != 0)
            mismatches.push_back(place.name + ": a " + Narrow(kind) + ", designed a " +
                                 Narrow(place.kind));
        // The control's own style bit: IsWindowVisible would also say no while a parent is hidden.
        const bool visible = (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
        if (visible == place.hidden)
            mismatches.push_back(place.name + (visible ? ": shown" : ": hidden"));
        if (place.checkText && WindowTextOf(child) != place.text)
            mismatches.push_back(place.name + ": reads \"" + Narrow(WindowTextOf(child)) + "\"");
    }
    // Pairs go by position, so one control absent early shifts the later ones: their lines may
    // mismatch, and the last line is the one called missing.
    for (std::size_t i = common; i < layout.size(); ++i)
        mismatches.push_back(layout[i].name + ": missing");
    if (children.size() > layout.size())
        mismatches.push_back(std::to_string(children.size() - layout.size()) +
                             " controls beyond the layout");
    return mismatches;
}

} // namespace varonel::testing
