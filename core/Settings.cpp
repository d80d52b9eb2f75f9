#include "core/Settings.h"

#include "core/Numbers.h"

#include <limits>

namespace varonel {
namespace {

// GetPrivateProfileStringA gets a buffer of this many bytes: at most 255 bytes of a value.
constexpr std::size_t IniBufferBytes = 256;

} // namespace

std::wstring GetIniValue(App& app, std::wstring_view section, std::wstring_view key) {
    return app.Os.profile.Read(section, key, app.State.IniPath, IniBufferBytes);
}

void WriteIniValue(App& app, std::wstring_view section, std::wstring_view key,
                   std::wstring_view text) {
    app.Os.profile.Write(section, key, text, app.State.IniPath);
}

std::optional<int> AcceptedNumber(std::wstring_view text, const NumberTest& test) {
    const auto length = static_cast<int>(text.size());
    if (test.Length == LengthRule::Exactly ? length != test.Chars : length > test.Chars)
        return std::nullopt;
    const auto value = ParseNumber(text);
    if (!value || (test.Min && *value < *test.Min) || (test.Max && *value > *test.Max))
        return std::nullopt;
    // The keys' tests keep every accepted value within a few digits; a test that allowed more
    // still never gets a value other than the one written.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> ReadNumber(App& app, const NumberKey& key) {
    if (const auto value = AcceptedNumber(GetIniValue(app, key.Section, key.Key), key.Test))
        return value;
    return key.Default;
}

void WriteNumber(App& app, const NumberKey& key, std::int64_t value) {
    WriteIniValue(app, key.Section, key.Key, NumberText(value));
}

bool ReadZeroFlag(App& app, const FlagKey& key) {
    return GetIniValue(app, key.Section, key.Key) == L"0";
}

void WriteZeroFlag(App& app, const FlagKey& key, bool zero) {
    WriteIniValue(app, key.Section, key.Key, zero ? L"0" : L"1");
}

std::wstring ReadText(App& app, const TextKey& key) {
    return GetIniValue(app, key.Section, key.Key);
}

void WriteText(App& app, const TextKey& key, std::wstring_view text) {
    WriteIniValue(app, key.Section, key.Key, text);
}

ListSettings LoadListSettings(App& app, std::wstring_view section) {
    const keys::ListKeys keys = keys::ListKeysOf(section);
    ListSettings settings;
    settings.FileNo = *ReadNumber(app, keys.FileNo);
    settings.Type = *ReadNumber(app, keys.Type);
    settings.Point = *ReadNumber(app, keys.Point);
    settings.List = ReadText(app, keys.List);
    return settings;
}

} // namespace varonel
