#include "platform/memory/MemoryProfile.h"

#include "platform/Ansi.h"
#include "platform/AnsiText.h"

#include <cwctype>
#include <optional>
#include <vector>

namespace varonel {
namespace {

std::wstring_view Trim(std::wstring_view text) {
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// The file as lines; the profile functions end a line at CR LF, and at a lone LF or a lone CR
// as well, so a CR inside a value starts a new key.
std::vector<std::wstring> Lines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    const std::wstring text = ansi::Decode(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::optional<std::wstring_view> SectionName(std::wstring_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != L'[')
        return std::nullopt;
    line.remove_prefix(1);
    return Trim(line.substr(0, line.find(L']')));
}

struct Place {
    std::optional<std::size_t> Section; // line of the section header
    std::optional<std::size_t> Key;     // line of the key
    std::size_t InsertAt = 0;           // after the section's last non-empty line
};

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
                place.InsertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!Trim(lines[i]).empty())
            place.InsertAt = i + 1;
        const std::wstring_view line = lines[i];
        if (const auto eq = line.find(L'='); !place.Key && SameName(Trim(line.substr(0, eq)), key))
            place.Key = i;
    }
    return place;
}

std::wstring_view Unquote(std::wstring_view value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool MemoryProfile::Reachable(const std::wstring& path) {
    return ansi::Encode(path) && files_.FullPath(path).size() <= LongestProfilePath;
}

std::wstring MemoryProfile::Read(std::wstring_view section, std::wstring_view key,
                                 const std::wstring& path, std::size_t bufferBytes) {
    const auto bytes = files_.Get(path);
    if (!bytes || bufferBytes == 0 || !Reachable(path))
        return {};
    const auto lines = Lines(*bytes);
    const Place place = Locate(lines, section, key);
    if (!place.Key)
        return {};
    const std::wstring_view line = lines[*place.Key];
    const auto eq = line.find(L'=');
    if (eq == std::wstring_view::npos)
        return {};
    const auto ansiValue = ansi::Encode(Unquote(Trim(line.substr(eq + 1))));
    if (!ansiValue)
        return {};
    const std::string_view cut = std::string_view(*ansiValue).substr(0, bufferBytes - 1);
    return ansi::Decode(ansi::DropSplitCharacter(cut));
}

WriteStatus MemoryProfile::Write(std::wstring_view section, std::wstring_view key,
                                 std::wstring_view value, const std::wstring& path) {
    if (!ansi::Encode(value) || !ansi::Encode(path))
        return WriteStatus::Unrepresentable;
    if (!Reachable(path))
        return WriteStatus::Failed;
    auto lines = Lines(files_.Get(path).value_or(std::string{}));
    const Place place = Locate(lines, section, key);
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);
    if (place.Key) {
        const std::wstring& old = lines[*place.Key];
        lines[*place.Key] =
            std::wstring(Trim(old.substr(0, old.find(L'=')))) + L"=" + std::wstring(value);
    } else if (place.Section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.InsertAt), entry);
    } else {
        lines.push_back(L"[" + std::wstring(section) + L"]");
        lines.push_back(entry);
    }
    std::string bytes;
    for (const auto& line : lines) {
        const auto encoded = ansi::Encode(line);
        if (!encoded)
            return WriteStatus::Unrepresentable;
        bytes += *encoded + "\r\n";
    }
    return files_.WriteBytes(path, std::move(bytes)) ? WriteStatus::Written : WriteStatus::Failed;
}

} // namespace varonel
