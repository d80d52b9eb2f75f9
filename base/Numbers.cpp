/*
 * Turns text into whole numbers and back; the parser walks the text once with a single index, and
 * anything left over at the end means the text is no number.
 */
#include "base/Numbers.h"

#include <limits>

namespace varonel {
namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Below this bound another digit and the final rounding step still fit in int64; once the value
// reaches it, further digits pin it here.
constexpr std::int64_t Saturated = std::numeric_limits<std::int64_t>::max() / 10 - 10;

} // namespace

std::optional<std::int64_t> ParseNumber(std::wstring_view text) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';

    std::int64_t whole = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        whole = whole >= Saturated ? Saturated : whole * 10 + (text[i] - L'0');
    if (i == firstDigit)
        return std::nullopt;

    // The rounding is decided on the fraction's digits themselves, so 2.5 is exactly a half.
    enum class Fraction { Below, Half, Above } fraction = Fraction::Below;
    if (i < text.size() && text[i] == L'.') {
        const std::size_t first = ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Only a leading 5 leaves the case open: 2.50 stays an exact half, while the 1 in
            // 2.501 turns it into Above.
            if (i == first)
                fraction = text[i] > L'5'    ? Fraction::Above
                           : text[i] == L'5' ? Fraction::Half
                                             : Fraction::Below;
            else if (fraction == Fraction::Half && text[i] != L'0')
                fraction = Fraction::Above;
        }
        if (i == first)
            return std::nullopt;
    }
    skipBlanks();
    if (i != text.size())
        return std::nullopt;

    // Rounds the magnitude before the sign is applied, so -2.5 gives -2 and -3.5 gives -4.
    if (fraction == Fraction::Above || (fraction == Fraction::Half && whole % 2 != 0))
        ++whole;
    return negative ? -whole : whole;
}

std::wstring NumberText(std::int64_t value) {
    return std::to_wstring(value);
}

} // namespace varonel
