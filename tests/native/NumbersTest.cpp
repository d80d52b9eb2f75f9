/*
 * Pins down which texts ParseNumber accepts, how it rounds them, and how NumberText writes numbers
 * back.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

namespace varonel {
namespace {

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.500001 is past the tie
// and gives 3. Outer spaces are allowed, inner ones are not.
TEST(ParseNumber, DecimalTextRoundedHalfToEven) {
    struct Case {
        const wchar_t* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {L"0", 0},     {L"60", 60},   {L"-999", -999}, {L"+7", 7},      {L"08", 8},
        {L" 3", 3},    {L"3 ", 3},    {L"2.5", 2},     {L"3.5", 4},     {L"-2.5", -2},
        {L"-3.5", -4}, {L"2.51", 3},  {L"2.49", 2},    {L"2.50000", 2}, {L"2.500001", 3},
        {L"0.5", 0},   {L"1.5", 2},   {L"12.0", 12},   {L"", {}},       {L" ", {}},
        {L"-", {}},    {L"1e3", {}},  {L"9e99", {}},   {L"1,000", {}},  {L"abc", {}},
        {L"1.", {}},   {L".5", {}},   {L"1.2.3", {}},  {L"- 3", {}},    {L"3-", {}},
        {L"１", {}},   {L"0x10", {}}, {L"\\5", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.value)
            << '"' << ::testing::PrintToString(std::wstring(c.text)) << '"';
}

TEST(ParseNumber, HugeValuesSaturateInsteadOfWrapping) {
    // Twenty-six digits overflow 64 bits; a wrapped result could land anywhere, so only sign and
    // rough size are checked.
    const auto value = ParseNumber(L"99999999999999999999999999");
    ASSERT_TRUE(value);
    EXPECT_GT(*value, 5000);
    const auto negative = ParseNumber(L"-99999999999999999999999999");
    ASSERT_TRUE(negative);
    EXPECT_LT(*negative, -9999);
}

TEST(NumberText, PlainDecimal) {
    EXPECT_EQ(NumberText(0), L"0");
    EXPECT_EQ(NumberText(60), L"60");
    EXPECT_EQ(NumberText(-1), L"-1");
}

} // namespace
} // namespace varonel
