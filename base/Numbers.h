#pragma once
// The number rule of the settings file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varonel {

// A number is: optional blanks, an optional sign, digits, optionally a decimal point followed
// by digits, optional blanks. Its value is rounded to the nearest whole number, an exact half
// to the even neighbour (2.5 gives 2, 3.5 gives 4). Exponents, thousands separators and the
// like are not numbers. Values beyond the int64 range saturate: no range test can accept them.
std::optional<std::int64_t> ParseNumber(std::wstring_view text);

// Plain decimal text: no leading zeros, no plus sign, a minus sign for negatives.
std::wstring NumberText(std::int64_t value);

} // namespace varonel
