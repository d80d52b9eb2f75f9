#pragma once
// The moment of the last resident change, kept as text "YYYY/MM/DD HH:MM:SS" (LastChange), and
// the whole seconds elapsed since it.

#include "platform/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varonel {

std::wstring FormatChangeTime(const LocalTime& time);

// Nothing when the text is not of that form or names no real date and time.
std::optional<LocalTime> ParseChangeTime(std::wstring_view text);

// Whole seconds from `from` to `to`; negative when the clock was set back before `from`.
std::int64_t SecondsBetween(const LocalTime& from, const LocalTime& to);

} // namespace varonel
