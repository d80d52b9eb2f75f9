#pragma once
// The names Windows keeps for its devices. In any folder and with any extension such a name
// opens the device, not a file: "C:\Pictures\NUL.jpg" is the null device and "COM1.bmp" a
// serial port. So such a name is never a picture, nor a list.

#include <string_view>

namespace varonel {

// True when the last component of `path` (after the last backslash or slash, or after a drive's
// colon) names a reserved device: CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (also with
// the digits as superscripts ¹ ² ³), CONIN$ and CONOUT$, in any letter case. Windows reads the
// component as a device up to its first dot or colon, without the blanks before it, so
// "nul.jpg", "NUL .bmp", "Com1..jpg", "LPT1:", "NUL:x.jpg" and "conin$.txt" are devices;
// "NULL.jpg" and "COM10.jpg" are not.
inline bool IsDeviceName(std::wstring_view path) {
    const auto isLetter = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    };
    std::size_t start = path.find_last_of(L"\\/");
    if (start != std::wstring_view::npos)
        ++start;
    else if (path.size() >= 2 && path[1] == L':' && isLetter(path[0]))
        start = 2; // "C:NUL.jpg": the drive's current folder
    else
        start = 0;
    std::wstring_view name = path.substr(start);
    name = name.substr(0, name.find_first_of(L".:"));
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);

    const auto upper = [](wchar_t c) {
        return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    };
    const auto is = [&](std::wstring_view word) {
        if (name.size() < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (upper(name[i]) != word[i])
                return false;
        return true;
    };
    if (name.size() == 3)
        return is(L"CON") || is(L"PRN") || is(L"AUX") || is(L"NUL");
    if (name.size() == 4 && (is(L"COM") || is(L"LPT"))) {
        const wchar_t digit = name[3];
        return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return (name.size() == 6 && is(L"CONIN$")) || (name.size() == 7 && is(L"CONOUT$"));
}

} // namespace varonel
