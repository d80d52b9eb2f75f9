#pragma once
// The settings file's two forms and its lines as the system's profile functions take them,
// shared by both platform implementations. A file that starts with the UTF-16LE mark (FF FE)
// is read and written by the wide profile functions in UTF-16; any other in the ANSI code page.
// The program keeps the ANSI form until a value must be written that the code page cannot hold.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varonel::profile {

inline constexpr std::string_view Utf16Mark = "\xFF\xFE";

bool IsUtf16(std::string_view bytes);

// The file's text, in whichever form it is.
std::wstring DecodeFile(std::string_view bytes);
// The UTF-16 form of `text`, mark first.
std::string EncodeUtf16File(std::wstring_view text);

// The file as lines: the profile functions end a line at CR LF, and at a lone LF or a lone CR
// as well.
std::vector<std::wstring> Lines(std::wstring_view text);

std::wstring_view Trim(std::wstring_view text);
std::wstring_view Unquote(std::wstring_view value);

struct Place {
    std::optional<std::size_t> Section; // line of the section header
    std::optional<std::size_t> Key;     // line of the key
    std::size_t InsertAt = 0;           // after the section's last non-empty line
};

// Where the key is: only the first section of that name counts, names match regardless of case.
Place Locate(const std::vector<std::wstring>& lines, std::wstring_view section,
             std::wstring_view key);

// The text after the key's "=", blanks trimmed; nothing when the key is missing.
std::optional<std::wstring> RawValue(const std::vector<std::wstring>& lines,
                                     std::wstring_view section, std::wstring_view key);

// The first `units` UTF-16 units of `value`, as the wide profile functions cut it into a
// buffer; a character that the cut would split is dropped whole.
std::wstring CutToUnits(std::wstring_view value, std::size_t units);

// Whether `after` (the file once a write of `key` = `value` in `section` was made) holds that
// value and every other key of `before` as it was: a write cut short by a full disk loses the
// end of the file and fails this.
bool KeptEverything(std::wstring_view before, std::wstring_view after, std::wstring_view section,
                    std::wstring_view key, std::wstring_view value);

} // namespace varonel::profile
