#pragma once
// The names Windows keeps for its devices. In any folder and with any extension such a name
// opens the device, not a file: "C:\Pictures\NUL.jpg" is the null device and "COM1.bmp" a
// serial port. So such a name is never a picture, nor a list.

#include <string_view>

namespace varonel {

// True when the last component of `path` (after the last backslash, slash or drive colon) is a
// reserved device name: CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (also with the digits
// as superscripts ¹ ² ³), in any letter case. Windows reads the component as a device up to its
// first dot, without the blanks before that dot or at the end, and without trailing colons, so
// "nul.jpg", "NUL .bmp", "Com1..jpg" and "LPT1:" are devices; "NULL.jpg" and "COM10.jpg" are not.
inline bool IsDeviceName(std::wstring_view path) {
    while (!path.empty() && path.back() == L':')
        path.remove_suffix(1);
    // A colon right before a dot belongs to the name ("NUL:.txt"), not to a drive.
    std::size_t start = path.size();
    while (start > 0) {
        const wchar_t c = path[start - 1];
        if (c == L'\\' || c == L'/' || (c == L':' && (start >= path.size() || path[start] != L'.')))
            break;
        --start;
    }
    std::wstring_view name = path.substr(start);
    name = name.substr(0, name.find(L'.'));
    if (!name.empty() && name.back() == L':')
        name.remove_suffix(1);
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
    return false;
}

} // namespace varonel
