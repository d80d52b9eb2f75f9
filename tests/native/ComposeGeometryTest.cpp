#include "compose/Background.h"
#include "compose/Labels.h"
#include "compose/Layout.h"
#include "windows/frmIcon.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace varonel {
namespace {

TEST(PositionOffsets, PlaceThePictureByColumnAndRow) {
    const struct {
        int Point, ScreenWidth, ScreenHeight, PictureWidth, PictureHeight;
        Coord X, Y;
    } cases[] = {
        // 300 x 200 on 1024 x 768: every position.
        {0, 1024, 768, 300, 200, 0, 0},
        {1, 1024, 768, 300, 200, 362, 0},
        {2, 1024, 768, 300, 200, 724, 0},
        {3, 1024, 768, 300, 200, 0, 284},
        {4, 1024, 768, 300, 200, 362, 284},
        {5, 1024, 768, 300, 200, 724, 284},
        {6, 1024, 768, 300, 200, 0, 568},
        {7, 1024, 768, 300, 200, 362, 568},
        {8, 1024, 768, 300, 200, 724, 568},
        // Exact halves go to the even neighbour: 345.5 and 346.5 both give 346.
        {4, 1024, 768, 333, 200, 346, 284},
        {4, 1024, 768, 331, 200, 346, 284},
        {4, 1024, 768, 333, 201, 346, 284},
        {4, 1024, 768, 333, 199, 346, 284},
        // Larger than the screen: negative, halves to even as well (-0.5, -1.5, -2.5).
        {4, 1024, 768, 1280, 1024, -128, -128},
        {8, 1024, 768, 1280, 1024, -256, -256},
        {4, 1024, 768, 1025, 771, 0, -2},
        {4, 1024, 768, 1029, 769, -2, 0},
        // The screen's size: 0 everywhere.
        {4, 1024, 768, 1024, 768, 0, 0},
        {8, 1024, 768, 1024, 768, 0, 0},
        // Codes outside 0 to 8.
        {-1, 1024, 768, 300, 200, 0, 0},
        {9, 1024, 768, 300, 200, 0, 0},
        {100, 1024, 768, 300, 200, 0, 0},
        // Far beyond 16 bits, and at the ends of int.
        {4, 70000, 100, 1, 1, 35000, 50},
        {8, 70000, 100, 1, 1, 69999, 99},
        {4, INT_MAX, INT_MAX, 1, 1, 1073741823, 1073741823},
        {8, 0, 0, INT_MAX, INT_MAX, -Coord{INT_MAX}, -Coord{INT_MAX}},
    };
    for (const auto& c : cases) {
        const Offsets at = PositionOffsets(static_cast<Position>(c.Point), c.ScreenWidth,
                                           c.ScreenHeight, c.PictureWidth, c.PictureHeight);
        EXPECT_EQ(at.X, c.X) << c.Point << ": " << c.PictureWidth << " on " << c.ScreenWidth;
        EXPECT_EQ(at.Y, c.Y) << c.Point << ": " << c.PictureHeight << " on " << c.ScreenHeight;
    }
}

TEST(BackgroundColour, ThreeNumbersCutAtTheFirstTwoBlanks) {
    const struct {
        std::optional<std::wstring> Text;
        Rgb Colour;
    } cases[] = {
        {std::nullopt, {0, 0, 0}},
        {L"58 110 165", {58, 110, 165}},
        {L"0 0 0", {0, 0, 0}},
        {L"255 255 255", {255, 255, 255}},
        // Blanks around a number are ignored: the second cut may be followed by more blanks.
        {L"58 110 165 ", {58, 110, 165}},
        {L"58 110  165", {58, 110, 165}},
        {L"58 110 \t165", {58, 110, 165}},
        // Fractions round half to even.
        {L"58.5 110 165", {58, 110, 165}},
        {L"59.5 110.5 0.51", {60, 110, 1}},
        // Outside 0 to 255 but within 16 bits: clamped.
        {L"300 -5 128", {255, 0, 128}},
        {L"32767 -32768 +7", {255, 0, 7}},
        // Not three 16-bit numbers at the cuts: black.
        {L"32768 0 0", {0, 0, 0}},
        {L"0 -32769 0", {0, 0, 0}},
        {L"58  110 165", {0, 0, 0}}, // green is the blank between the two cuts
        {L" 58 110 165", {0, 0, 0}}, // red is empty
        {L"58 110 165 200", {0, 0, 0}},
        {L"58 110", {0, 0, 0}},
        {L"58", {0, 0, 0}},
        {L"", {0, 0, 0}},
        {L"58 110 ", {0, 0, 0}},
        {L"58\t110 165", {0, 0, 0}},
        {L"a b c", {0, 0, 0}},
        {L"58 1e2 165", {0, 0, 0}},
        {L"５８ 110 165", {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackgroundColour(c.Text), c.Colour)
            << ::testing::PrintToString(c.Text.value_or(L"(none)"));
}

// The expected texts spell the look-alike characters as code points, so that an ASCII hyphen,
// a minus sign or a half-width letter in a table shows up here.
TEST(Labels, TablesHoldTheTextsOfEachCode) {
    const TypeLabelTable mainTypes{
        L"通常表示",       L"並べて表示",   L"拡大表示",     L"網状表示\uFF11",
        L"網状表示\uFF12", L"縦\uFF2C通常", L"横\uFF2C通常", L"縦\uFF2C並べて",
        L"横\uFF2C並べて", L"全面表示",     L"全体表示",
    };
    const LabelTable positions{
        L"左\uFF0D上", L"中\uFF0D上", L"右\uFF0D上", L"左\uFF0D中", L"中\uFF0D中",
        L"右\uFF0D中", L"左\uFF0D下", L"中\uFF0D下", L"右\uFF0D下",
    };
    EXPECT_EQ(MainTypeLabels, mainTypes);
    EXPECT_EQ(PositionLabels, positions);
    for (int code = 0; code < TypeCount; ++code) {
        const auto i = static_cast<std::size_t>(code);
        EXPECT_EQ(SettingCaption(code, 0),
                  std::wstring(mainTypes[i]) + L"\uFF1A" + std::wstring(positions[0]))
            << code;
        EXPECT_EQ(SettingsTypeLabels[i], code == 3 ? L"網状表示" : mainTypes[i]) << code;
    }
    EXPECT_EQ(SettingCaption(3, 4), L"網状表示\uFF11\uFF1A中\uFF0D中");
}

TEST(Labels, CodesOutsideTheTableHaveNoLabel) {
    EXPECT_EQ(LabelOf(PositionLabels, 8), L"右\uFF0D下");
    EXPECT_EQ(LabelOf(MainTypeLabels, 0), L"通常表示");
    EXPECT_EQ(LabelOf(PositionLabels, 9), L"");
    EXPECT_EQ(LabelOf(MainTypeLabels, -1), L"");
}

} // namespace
} // namespace varonel
