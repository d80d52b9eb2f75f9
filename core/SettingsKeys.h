#pragma once
// Every key of "Varonel.Ini": where it lives, the test a value must pass when read, and the
// value used when it fails. A value that fails is never corrected in the file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace varonel {

enum class LengthRule { Exactly, AtMost };

struct NumberTest {
    LengthRule Length;
    int Chars; // counted in characters, sign and decimal point included
    std::optional<std::int64_t> Min;
    std::optional<std::int64_t> Max;
    // The text must be the value written plainly: no sign, leading zero or decimal point.
    bool Plain = false;
};

struct NumberKey {
    std::wstring_view Section;
    std::wstring_view Key;
    NumberTest Test;
    // Nothing: the reader keeps its own designed value (the list manager's window size).
    std::optional<int> Default;
};

// Only the exact text "0" selects the "0" meaning; anything else, a missing key included,
// selects the other one. Written as "0" or "1".
struct FlagKey {
    std::wstring_view Section;
    std::wstring_view Key;
};

// Free text, taken as read; missing reads as empty.
struct TextKey {
    std::wstring_view Section;
    std::wstring_view Key;
};

namespace tests {
inline constexpr NumberTest OneDigit(std::int64_t max) {
    return {LengthRule::Exactly, 1, 0, max};
}
// A display type code, 0 to 10: one digit as every older file holds it, or "10".
inline constexpr NumberTest TypeCode{LengthRule::AtMost, 2, 0, 10, true};
inline constexpr NumberTest ListRow{LengthRule::AtMost, 4, std::nullopt, 5000};
} // namespace tests

namespace keys {

inline constexpr std::wstring_view Main = L"Main";
inline constexpr std::wstring_view StartUp = L"StartUp";
inline constexpr std::wstring_view Icon = L"Icon";
inline constexpr std::wstring_view List = L"List";

// Section Main: the start-up option, make-only, the after-command (read by Main at every start).
inline constexpr NumberKey StartUpMode{Main, L"StartUp", tests::OneDigit(3), 0};
inline constexpr NumberKey MakeOnly{Main, L"Make", tests::OneDigit(1), 0};
inline constexpr TextKey AfterCommand{Main, L"After"};
// With several monitors: 0 each monitor the same picture, 1 each monitor its own picture.
inline constexpr NumberKey Monitors{Main, L"Monitors", tests::OneDigit(1), 0};

// Sections Main and StartUp hold the same four list keys with the same tests.
struct ListKeys {
    NumberKey FileNo;
    NumberKey Type;
    NumberKey Point;
    TextKey List;
};

inline constexpr ListKeys ListKeysOf(std::wstring_view section) {
    return {{section, L"FileNo", tests::ListRow, 0},
            {section, L"Type", tests::TypeCode, 0},
            {section, L"Point", tests::OneDigit(8), 0},
            {section, L"List"}};
}
inline constexpr ListKeys MainList = ListKeysOf(Main);
inline constexpr ListKeys StartUpList = ListKeysOf(StartUp);

// Section Icon: the resident interval and the tray's own settings.
inline constexpr NumberKey SwitchSeconds{
    Icon, L"Time", {LengthRule::AtMost, 5, std::nullopt, 9999}, 60};
inline constexpr NumberKey ResidentIndex{
    Icon, L"FileNo", {LengthRule::AtMost, 5, std::nullopt, 5000}, 0};
inline constexpr FlagKey TimedSwitching{Icon, L"TimeS"}; // "0": timed switching off
inline constexpr FlagKey ClickSwitching{Icon, L"Click"}; // "0": left-click switching off
inline constexpr FlagKey ListOrder{Icon, L"List"};       // "0": list order, else random

// Section List: the list manager's outer size in twips.
inline constexpr NumberKey ListFormWidth{
    List, L"FormXS", {LengthRule::AtMost, 5, std::nullopt, 100000}, std::nullopt};
inline constexpr NumberKey ListFormHeight{
    List, L"FormYS", {LengthRule::AtMost, 5, std::nullopt, 100000}, std::nullopt};

} // namespace keys
} // namespace varonel
