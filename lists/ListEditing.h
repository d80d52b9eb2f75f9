#pragma once
// The rules behind the list manager's editing commands that need no window: the keys that
// sort a list by file name, finding the later copies of a path, and the count in full-width
// digits that the duplicate removal reports.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varonel {

// A file-name key holds the name padded with blanks to this width, then the full path, so
// that between equal names the path decides. A file name is at most 255 characters.
inline constexpr std::size_t NameKeyWidth = 500;

std::wstring FileNameKey(std::wstring_view name, std::wstring_view path);
// The same into `key`, which keeps its room for the next one.
void MakeFileNameKey(std::wstring& key, std::wstring_view name, std::wstring_view path);
// What cutting an entry's key apart again gives, without the key: its first NameKeyWidth
// characters without the blanks at both ends (the name's own ones too), and the rest.
std::wstring NameFromKey(std::wstring_view name);
std::wstring PathFromKey(std::wstring_view name, std::wstring_view path);

// One flag per path, set where the path equals an earlier one character for character (letter
// case counting): what removing duplicates takes out, keeping each first copy. Linear time.
std::vector<bool> LaterCopies(const std::vector<std::wstring_view>& paths);

// The number in decimal with the full-width digits U+FF10 to U+FF19: "１２" for 12.
std::wstring FullWidthDigits(int number);

} // namespace varonel
