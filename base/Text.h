#pragma once
// Small text rules shared by the modules: these work on characters, never on ANSI bytes.

#include <string>
#include <string_view>

namespace varonel {

// Upper-cases the letters a to z only; other characters keep their form.
inline std::wstring UpperAscii(std::wstring_view text) {
    std::wstring result(text);
    for (auto& c : result)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return result;
}

inline std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    return text;
}

} // namespace varonel
