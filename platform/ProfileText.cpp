/*
 * Turns a settings file's bytes into text and lines, finds a key among them and checks what a
 * write left behind. DecodeFile picks the form by the mark, Lines splits the text, and Locate
 * scans the lines for a section and key. RawValue reads its answer from Locate, and KeptEverything
 * runs Lines and RawValue over the text before and after a write. No state is kept between calls.
 * Functions returning a view point into the caller's text, which has to outlive it.
 */
#include "platform/ProfileText.h"

#include "platform/Ansi.h"

#include <cwctype>

namespace varonel::profile {
namespace {

// Compares unit by unit after towupper, so which letters outside ASCII match regardless of case
// depends on the C locale in force.
bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// A header needs only "[" as its first non-blank character. Without "]" find gives npos and the
// rest of the line is the name: "[ Main ] x" and "[Main" both give "Main".
std::optional<std::wstring_view> SectionName(std::wstring_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != L'[')
        return std::nullopt;
    line.remove_prefix(1);
    return Trim(line.substr(0, line.find(L']')));
}

bool IsSupplementary(char32_t c) {
    return c >= 0x10000;
}

void AppendUnit(char32_t unit, std::string& out) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

} // namespace

bool IsUtf16(std::string_view bytes) {
    return bytes.starts_with(Utf16Mark);
}

std::wstring DecodeFile(std::string_view bytes) {
    if (!IsUtf16(bytes))
        return ansi::Decode(bytes);
    bytes.remove_prefix(Utf16Mark.size());
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // An odd last byte forms no unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // A pair is one character where a character is one unit of 32 bits.
        if (sizeof(wchar_t) == 4 && unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const auto low = static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 2]) |
                                                   (static_cast<unsigned char>(bytes[i + 3]) << 8));
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // below then skips the low half.
                text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // With a 16-bit wchar_t both halves of a pair arrive here one after the other; a lone half
        // is kept as it is in either case.
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

std::string EncodeUtf16File(std::wstring_view text) {
    std::string out(Utf16Mark);
    for (const wchar_t c : text) {
        const auto value = static_cast<char32_t>(c);
        if (IsSupplementary(value)) {
            AppendUnit(0xD800 + ((value - 0x10000) >> 10), out);
            AppendUnit(0xDC00 + ((value - 0x10000) & 0x3FF), out);
        } else {
            AppendUnit(value, out);
        }
    }
    return out;
}

std::vector<std::wstring> Lines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // When no line end was found, end is the text's size, substr gives an empty view and start
        // passes the end, which stops the loop. A line end closing the text therefore adds no
        // empty line.
        start = end + (text.substr(end, 2) == L"\r\n" ? 2 : 1);
    }
    return lines;
}

std::wstring_view Trim(std::wstring_view text) {
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view Unquote(std::wstring_view value) {
    // The size check keeps a single quote character from serving as both opening and closing
    // quote.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

Place Locate(const std::vector<std::wstring>& lines, std::wstring_view section,
             std::wstring_view key) {
    Place place;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i])) {
            if (inside)
                break; // only the first section of that name counts
            inside = SameName(*name, section);
            if (inside) {
                place.Section = i;
                // Holds for a section without any filled line; without the section, Section stays
                // empty and InsertAt 0.
                place.InsertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        // Blank lines closing a section do not move the mark, so a new key lands before them.
        if (!Trim(lines[i]).empty())
            place.InsertAt = i + 1;
        const std::wstring_view line = lines[i];
        // Without "=" eq is npos and the whole line is the name. The first of duplicate keys wins,
        // yet the scan goes on because InsertAt still needs the section's end.
        if (const auto eq = line.find(L'='); !place.Key && SameName(Trim(line.substr(0, eq)), key))
            place.Key = i;
    }
    return place;
}

std::optional<std::wstring> RawValue(const std::vector<std::wstring>& lines,
                                     std::wstring_view section, std::wstring_view key) {
    const Place place = Locate(lines, section, key);
    if (!place.Key)
        return std::nullopt;
    const std::wstring_view line = lines[*place.Key];
    const auto eq = line.find(L'=');
    // A key line without "=" counts as present with an empty value, unlike a missing key.
    if (eq == std::wstring_view::npos)
        return std::wstring{};
    return std::wstring(Trim(line.substr(eq + 1)));
}

std::wstring CutToUnits(std::wstring_view value, std::size_t units) {
    std::size_t used = 0, i = 0;
    for (; i < value.size(); ++i) {
        const auto c = static_cast<char32_t>(value[i]);
        // A pair of 16-bit units is weighed as one character of two units: with room for 3, "ab"
        // and a pair stop at "ab", since 2 + 2 > 3.
        const bool high = c >= 0xD800 && c < 0xDC00 && i + 1 < value.size();
        const std::size_t needs = IsSupplementary(c) || high ? 2 : 1;
        if (used + needs > units)
            break;
        used += needs;
        if (high && sizeof(wchar_t) == 2)
            ++i;
    }
    return std::wstring(value.substr(0, i));
}

bool KeptEverything(std::wstring_view before, std::wstring_view after, std::wstring_view section,
                    std::wstring_view key, std::wstring_view value) {
    const auto old = Lines(before);
    const auto now = Lines(after);
    // RawValue trims what it finds, so the expected value is trimmed too. A missing key compares
    // unequal even to an empty value.
    if (RawValue(now, section, key) != std::wstring(Trim(value)))
        return false;
    std::wstring current;
    for (const auto& line : old) {
        if (const auto name = SectionName(line)) {
            current = *name;
            continue;
        }
        const auto eq = line.find(L'=');
        if (eq == std::wstring::npos)
            continue;
        const std::wstring name(Trim(std::wstring_view(line).substr(0, eq)));
        if (name.empty() || (SameName(current, section) && SameName(name, key)))
            continue;
        // Both sides are looked up by name, so lines may have moved; a lost key gives nothing
        // where the old text gave a value.
        if (RawValue(now, current, name) != RawValue(old, current, name))
            return false;
    }
    return true;
}

} // namespace varonel::profile
