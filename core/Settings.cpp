/*
 * Reads and writes typed settings on top of two plain text calls to the profile. A number read
 * goes through AcceptedNumber, and a text that fails its key's test yields the key's default
 * without touching the file. Writes apply no test, so a value out of range is stored and only
 * turned down at the next read.
 */
#include "core/Settings.h"

#include "base/Numbers.h"

#include <limits>

namespace varonel {
namespace {

// GetPrivateProfileStringA gets a buffer of this many bytes: at most 255 bytes of a value.
constexpr std::size_t IniBufferBytes = 256;

} // namespace

std::wstring GetIniValue(const SettingsFile& ini, std::wstring_view section,
                         std::wstring_view key) {
    return ini.profile.Read(section, key, ini.path, IniBufferBytes);
}

WriteStatus WriteIniValue(const SettingsFile& ini, std::wstring_view section, std::wstring_view key,
                          std::wstring_view text) {
    return ini.profile.Write(section, key, text, ini.path);
}

std::optional<int> AcceptedNumber(std::wstring_view text, const NumberTest& test) {
    const auto length = static_cast<int>(text.size());
    // Length is judged on the raw text, before parsing: with Exactly 1, "03" fails although its
    // value would fit.
    if (test.Length == LengthRule::Exactly ? length != test.Chars : length > test.Chars)
        return std::nullopt;
    const auto value = ParseNumber(text);
    // A missing bound is not checked: ListRow has no minimum, so "-12" is accepted and callers
    // must handle negative rows.
    if (!value || (test.Min && *value < *test.Min) || (test.Max && *value > *test.Max))
        return std::nullopt;
    // Compares with the number written back: "07" has the value 7 but differs from "7", so it is
    // refused.
    if (test.Plain && text != NumberText(*value))
        return std::nullopt;
    // The keys' tests keep every accepted value within a few digits; a test that allowed more
    // still never gets a value other than the one written.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> ReadNumber(const SettingsFile& ini, const NumberKey& key) {
    if (const auto value = AcceptedNumber(GetIniValue(ini, key.Section, key.Key), key.Test))
        return value;
    return key.Default;
}

void WriteNumber(const SettingsFile& ini, const NumberKey& key, std::int64_t value) {
    WriteIniValue(ini, key.Section, key.Key, NumberText(value));
}

bool ReadZeroFlag(const SettingsFile& ini, const FlagKey& key) {
    // A missing key reads as empty text and so gives false.
    return GetIniValue(ini, key.Section, key.Key) == L"0";
}

void WriteZeroFlag(const SettingsFile& ini, const FlagKey& key, bool zero) {
    WriteIniValue(ini, key.Section, key.Key, zero ? L"0" : L"1");
}

std::wstring ReadText(const SettingsFile& ini, const TextKey& key) {
    return GetIniValue(ini, key.Section, key.Key);
}

WriteStatus WriteText(const SettingsFile& ini, const TextKey& key, std::wstring_view text) {
    return WriteIniValue(ini, key.Section, key.Key, text);
}

ListSettings LoadListSettings(const SettingsFile& ini, std::wstring_view section) {
    const keys::ListKeys keys = keys::ListKeysOf(section);
    ListSettings settings;
    // Dereferencing needs a key with a default; FileNo, Type and Point each have 0, so the result
    // is never empty.
    settings.FileNo = *ReadNumber(ini, keys.FileNo);
    settings.Type = *ReadNumber(ini, keys.Type);
    settings.Point = *ReadNumber(ini, keys.Point);
    settings.List = ReadText(ini, keys.List);
    return settings;
}

} // namespace varonel
