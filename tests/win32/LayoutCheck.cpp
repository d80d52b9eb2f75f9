/*
 * Measures a form's real windows from inside the program that owns them and returns each finding
 * as a line of text, so an empty list means a pass. One check compares native rectangles with
 * designed places, using the arithmetic and wording of LayoutCompare. The other weighs the text of
 * drop-down entries against the room the box gives them.
 */
#include "win32/LayoutCheck.h"

#include "platform/win32/ui/Win32Ui.h"

#include <string>
#include <windows.h>

namespace varonel::testing {

std::vector<std::string> LayoutMismatches(ui::Form& form,
                                          const std::vector<DesignedPlace>& design) {
    std::vector<std::string> mismatches;
    const HWND window = win32::HandleOf(form);
    const int dpi = form.Dpi();
    for (const DesignedPlace& place : design) {
        // Screen coordinates at first; mapping the rectangle as two points moves both corners into
        // the form's client area, where the design counts from.
        RECT got{};
        ::GetWindowRect(win32::HandleOf(place.control), &got);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&got), 2);
        const RECT want =
            DesignedRect(place.left, place.top, place.width, place.height, dpi, place.fit, got);
        if (!::EqualRect(&got, &want))
            mismatches.push_back(Describe(place.name, got, want));
    }
    return mismatches;
}

std::vector<std::string> ClippedEntries(ui::ComboBox& combo) {
    std::vector<std::string> clipped;
    const HWND box = win32::HandleOf(combo);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // A failed query comes back as a finding, since an empty list would read as every entry
    // fitting.
    if (!::GetComboBoxInfo(box, &info))
        return {"no combo box information"};
    // The face shows the chosen entry in its item rectangle; the opened list is at least as wide
    // as CB_GETDROPPEDWIDTH says, less its border and the scroll bar it may show.
    const int face = info.rcItem.right - info.rcItem.left;
    const int list = static_cast<int>(::SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0)) -
                     2 * ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXVSCROLL);
    const HDC dc = ::GetDC(box);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0));
    // Text is measured in the font selected here, so the box's own must go in first; the old one
    // goes back before release.
    const HGDIOBJ old = ::SelectObject(dc, font);
    const auto count = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256]{};
        ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(::wcslen(text)), &extent);
        // A few pixels of the item's own margin on each side.
        const int needed = extent.cx + 4;
        // An entry must fit both: 97 pixels of text need 101, which a face of 100 cuts off even if
        // the list has 120.
        if (needed > face || needed > list)
            clipped.push_back("entry " + std::to_string(i) + ": " + std::to_string(needed) +
                              " pixels, face " + std::to_string(face) + ", list " +
                              std::to_string(list));
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
    return clipped;
}

} // namespace varonel::testing
