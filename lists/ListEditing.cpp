#include "lists/ListEditing.h"

#include "base/Text.h"

#include <algorithm>
#include <unordered_set>

namespace varonel {

std::wstring FileNameKey(std::wstring_view name, std::wstring_view path) {
    std::wstring key;
    key.reserve(std::max(name.size(), NameKeyWidth) + path.size());
    key.append(name);
    if (name.size() < NameKeyWidth)
        key.append(NameKeyWidth - name.size(), L' ');
    key.append(path);
    return key;
}

std::wstring NameOfKey(std::wstring_view key) {
    return std::wstring(TrimBlanks(key.substr(0, NameKeyWidth)));
}

std::wstring PathOfKey(std::wstring_view key) {
    return key.size() > NameKeyWidth ? std::wstring(key.substr(NameKeyWidth)) : std::wstring();
}

std::vector<bool> LaterCopies(const std::vector<std::wstring_view>& paths) {
    std::vector<bool> later(paths.size(), false);
    std::unordered_set<std::wstring_view> seen;
    seen.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        later[i] = !seen.insert(paths[i]).second;
    return later;
}

std::wstring FullWidthDigits(int number) {
    std::wstring digits = std::to_wstring(number);
    for (auto& c : digits)
        if (c >= L'0' && c <= L'9')
            c = static_cast<wchar_t>(c - L'0' + L'\uFF10');
    return digits;
}

} // namespace varonel
