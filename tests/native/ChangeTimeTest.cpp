/*
 * Checks that a change time keeps its fixed-width text form both ways, that malformed text yields
 * no time, and that elapsed seconds are counted across calendar boundaries.
 */
#include "core/ChangeTime.h"

#include <gtest/gtest.h>

namespace varonel {
namespace {

TEST(ChangeTime, TextFormRoundTrips) {
    const LocalTime t{2004, 5, 1, 13, 5, 9};
    EXPECT_EQ(FormatChangeTime(t), L"2004/05/01 13:05:09");
    EXPECT_EQ(ParseChangeTime(L"2004/05/01 13:05:09"), t);
    EXPECT_EQ(FormatChangeTime({2026, 12, 31, 23, 59, 59}), L"2026/12/31 23:59:59");
}

// The non-empty texts each break one rule: zero padding, missing seconds, separators, month 13, 29
// February outside a leap year, hour 24, minute 60, full-width digits.
TEST(ChangeTime, MalformedTextIsNoTime) {
    for (const wchar_t* text :
         {L"", L"2004/5/1 13:05:09", L"2004/05/01 13:05", L"2004-05-01 13:05:09",
          L"2004/13/01 13:05:09", L"2003/02/29 00:00:00", L"2004/05/01 24:00:00",
          L"2004/05/01 13:60:09", L"２００４/05/01 13:05:09"})
        EXPECT_FALSE(ParseChangeTime(text)) << ::testing::PrintToString(std::wstring(text));
    EXPECT_TRUE(ParseChangeTime(L"2004/02/29 00:00:00")) << "a leap day";
}

TEST(ChangeTime, ElapsedSecondsAcrossDaysMonthsAndYears) {
    const struct {
        LocalTime from, to;
        // Signed, since `to` may precede `from`: second 9 back to second 0 gives -9. Noon on 28
        // February 2004 to noon on 1 March spans the leap day, hence two days.
        std::int64_t seconds;
    } cases[] = {
        {{2004, 5, 1, 13, 5, 9}, {2004, 5, 1, 13, 6, 8}, 59},
        {{2004, 5, 1, 13, 5, 9}, {2004, 5, 1, 13, 6, 9}, 60},
        {{2004, 12, 31, 23, 59, 59}, {2005, 1, 1, 0, 0, 0}, 1},
        {{2004, 2, 28, 12, 0, 0}, {2004, 3, 1, 12, 0, 0}, 2 * 86400},
        {{2004, 5, 1, 13, 5, 9}, {2004, 5, 1, 13, 5, 0}, -9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsBetween(c.from, c.to), c.seconds)
            << ::testing::PrintToString(FormatChangeTime(c.to));
}

} // namespace
} // namespace varonel
