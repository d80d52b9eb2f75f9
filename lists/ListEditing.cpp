/*
 * Builds and splits the fixed-width keys that sort entries by file name, flags repeated paths and
 * writes full-width digits, all without touching a window.
 */
#include "lists/ListEditing.h"

#include "base/Text.h"

#include <algorithm>
#include <unordered_set>

namespace varonel {

// A 5-character name gets 495 blanks, so the path starts at index 500. A longer name is not cut,
// which is why PathFromKey has a case for it.
void MakeFileNameKey(std::wstring& key, std::wstring_view name, std::wstring_view path) {
    key.assign(name);
    if (name.size() < NameKeyWidth)
        key.append(NameKeyWidth - name.size(), L' ');
    key.append(path);
}

std::wstring FileNameKey(std::wstring_view name, std::wstring_view path) {
    std::wstring key;
    key.reserve(std::max(name.size(), NameKeyWidth) + path.size());
    MakeFileNameKey(key, name, path);
    return key;
}

std::wstring NameFromKey(std::wstring_view name) {
    return std::wstring(TrimBlanks(name.substr(0, NameKeyWidth)));
}

// A name longer than the key's name part (no file system has one) spills into the path part.
std::wstring PathFromKey(std::wstring_view name, std::wstring_view path) {
    if (name.size() <= NameKeyWidth)
        return std::wstring(path);
    // A name of 503 characters puts its last 3 in front of the path.
    return std::wstring(name.substr(NameKeyWidth)) + std::wstring(path);
}

// The paths a, b, a give false, false, true: insert reports false for a value already in the set.
std::vector<bool> LaterCopies(const std::vector<std::wstring_view>& paths) {
    std::vector<bool> later(paths.size(), false);
    std::unordered_set<std::wstring_view> seen;
    seen.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        later[i] = !seen.insert(paths[i]).second;
    return later;
}

// The minus sign of a negative number stays as it is.
std::wstring FullWidthDigits(int number) {
    std::wstring digits = std::to_wstring(number);
    for (auto& c : digits)
        if (c >= L'0' && c <= L'9')
            c = static_cast<wchar_t>(c - L'0' + L'\uFF10');
    return digits;
}

} // namespace varonel
