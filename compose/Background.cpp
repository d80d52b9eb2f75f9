/*
 * Cuts the colour text at two blanks, turns each piece into a clamped byte and passes any failure
 * up as an empty optional, which becomes black only in the last function.
 */
#include "compose/Background.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace varonel {
namespace {

std::optional<std::uint8_t> Component(std::wstring_view piece) {
    const auto value = ParseNumber(piece);
    // Checked before the clamp: 40000 rejects the whole colour, while 300 passes and becomes 255.
    if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*value, 0, 255));
}

std::optional<Rgb> ParseColour(std::wstring_view text) {
    const std::size_t first = text.find(L' ');
    if (first == std::wstring_view::npos)
        return std::nullopt;
    const std::size_t second = text.find(L' ', first + 1);
    if (second == std::wstring_view::npos)
        return std::nullopt;
    // Green runs up to and including the second blank, which the number rule ignores.
    const auto red = Component(text.substr(0, first));
    const auto green = Component(text.substr(first + 1, second - first));
    // Blue takes all the rest, so "1 2 3 4" hands over "3 4" as one piece.
    const auto blue = Component(text.substr(second + 1));
    if (!red || !green || !blue)
        return std::nullopt;
    return Rgb{*red, *green, *blue};
}

} // namespace

Rgb BackgroundColour(const std::optional<std::wstring>& text) {
    // Absent text parses as zeros; text without two blanks, even empty, reaches the second
    // fallback.
    return ParseColour(text.value_or(L"0 0 0")).value_or(Rgb{0, 0, 0});
}

} // namespace varonel
