/*
 * Turns a local date and time into fixed-width text and back, and gives the seconds between two of
 * them. Parsing checks the shape first and the ranges after, so what it accepts is fit for the day
 * count behind the subtraction. Both moments are taken as plain calendar time, without regard to
 * time zones or daylight saving.
 */
#include "core/ChangeTime.h"

#include <cstdio>

namespace varonel {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

std::int64_t SecondsOf(const LocalTime& t) {
    return DaysFromCivil(t.Year, static_cast<unsigned>(t.Month), static_cast<unsigned>(t.Day)) *
               86400 +
           t.Hour * 3600 + t.Minute * 60 + t.Second;
}

} // namespace

std::wstring FormatChangeTime(const LocalTime& t) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second);
    return text;
}

std::optional<LocalTime> ParseChangeTime(std::wstring_view text) {
    constexpr std::wstring_view Shape = L"dddd/dd/dd dd:dd:dd";
    if (text.size() != Shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (Shape[i] == L'd' ? !digit : text[i] != Shape[i])
            return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - L'0');
        return value;
    };
    const LocalTime t{number(0, 4),  number(5, 2),  number(8, 2),
                      number(11, 2), number(14, 2), number(17, 2)};
    // The month is checked before DaysInMonth uses it as an index. Digits alone cannot be
    // negative, so the time parts need only upper bounds.
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) ||
        t.Hour > 23 || t.Minute > 59 || t.Second > 59)
        return std::nullopt;
    return t;
}

std::int64_t SecondsBetween(const LocalTime& from, const LocalTime& to) {
    return SecondsOf(to) - SecondsOf(from);
}

} // namespace varonel
