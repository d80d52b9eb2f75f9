#pragma once
// Access to "Varonel.Ini". Reads never fail: a missing file, section or key reads as empty.
// Failed writes go unnoticed, as the program's settings are best kept, never a reason to stop.

#include "core/SettingsKeys.h"
#include "platform/Profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace varonel {

// "Varonel.Ini" as the system's profile functions see it: all the settings code needs.
struct SettingsFile {
    Profile& profile;
    std::wstring path;
};

std::wstring GetIniValue(const SettingsFile& ini, std::wstring_view section, std::wstring_view key);
// Gives what became of the write, for the one caller that must tell a value the file cannot
// hold (nothing is written then) from one it took.
WriteStatus WriteIniValue(const SettingsFile& ini, std::wstring_view section, std::wstring_view key,
                          std::wstring_view text);

// The rounded value when `text` passes the test, else nothing.
std::optional<int> AcceptedNumber(std::wstring_view text, const NumberTest& test);

// The key's value when it passes its test, else its default (nothing for keys without one).
std::optional<int> ReadNumber(const SettingsFile& ini, const NumberKey& key);
void WriteNumber(const SettingsFile& ini, const NumberKey& key, std::int64_t value);

// True when the key holds exactly "0".
bool ReadZeroFlag(const SettingsFile& ini, const FlagKey& key);
void WriteZeroFlag(const SettingsFile& ini, const FlagKey& key, bool zero);

std::wstring ReadText(const SettingsFile& ini, const TextKey& key);
WriteStatus WriteText(const SettingsFile& ini, const TextKey& key, std::wstring_view text);

struct ListSettings {
    int FileNo = 0;
    int Type = 0;
    int Point = 0;
    std::wstring List;
};

// The four list keys of section "Main" or "StartUp", each checked by its own test.
ListSettings LoadListSettings(const SettingsFile& ini, std::wstring_view section);

} // namespace varonel
