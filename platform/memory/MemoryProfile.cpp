#include "platform/memory/MemoryProfile.h"

#include "platform/Ansi.h"
#include "platform/AnsiText.h"
#include "platform/ProfileText.h"
#include "platform/TextFile.h"

namespace varonel {
namespace {

bool HasAnsiForm(std::wstring_view text) {
    return ansi::Encode(text).has_value();
}

} // namespace

bool MemoryProfile::Reachable(const std::wstring& path) {
    return text::Utf16Length(files_.FullPath(path)) <= LongestProfilePath;
}

std::wstring MemoryProfile::Read(std::wstring_view section, std::wstring_view key,
                                 const std::wstring& path, std::size_t bufferBytes) {
    const auto bytes = files_.Get(path);
    if (!bytes || bufferBytes == 0 || !Reachable(path))
        return {};
    const auto raw = profile::RawValue(profile::Lines(profile::DecodeFile(*bytes)), section, key);
    if (!raw)
        return {};
    const std::wstring_view value = profile::Unquote(*raw);
    // The wide functions read a UTF-16 file into a buffer of that many characters.
    if (profile::IsUtf16(*bytes))
        return profile::CutToUnits(value, bufferBytes - 1);
    const auto ansiValue = ansi::Encode(value);
    if (!ansiValue)
        return {};
    const std::string_view cut = std::string_view(*ansiValue).substr(0, bufferBytes - 1);
    return ansi::Decode(ansi::DropSplitCharacter(cut));
}

WriteStatus MemoryProfile::Write(std::wstring_view section, std::wstring_view key,
                                 std::wstring_view value, const std::wstring& path) {
    if (!Reachable(path))
        return WriteStatus::Failed;
    const std::string old = files_.Get(path).value_or(std::string{});
    // Only a value the code page cannot hold turns the file to UTF-16.
    const bool utf16 =
        profile::IsUtf16(old) || !HasAnsiForm(section) || !HasAnsiForm(key) || !HasAnsiForm(value);
    auto lines = profile::Lines(profile::DecodeFile(old));
    const profile::Place place = profile::Locate(lines, section, key);
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);
    if (place.Key) {
        const std::wstring& line = lines[*place.Key];
        lines[*place.Key] =
            std::wstring(profile::Trim(std::wstring_view(line).substr(0, line.find(L'=')))) + L"=" +
            std::wstring(value);
    } else if (place.Section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.InsertAt), entry);
    } else {
        lines.push_back(L"[" + std::wstring(section) + L"]");
        lines.push_back(entry);
    }
    std::wstring whole;
    for (const auto& line : lines)
        whole += line + L"\r\n";
    std::string bytes;
    if (utf16) {
        bytes = profile::EncodeUtf16File(whole);
    } else {
        const auto encoded = ansi::Encode(whole);
        if (!encoded)
            return WriteStatus::Unrepresentable; // a byte of the old file that was no character
        bytes = *encoded;
    }
    return files_.WriteBytes(path, std::move(bytes)) ? WriteStatus::Written : WriteStatus::Failed;
}

} // namespace varonel
