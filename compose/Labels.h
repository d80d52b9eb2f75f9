#pragma once
// The Japanese labels of the display types and positions. A code is the 0-based index of its
// label in the combo boxes and the settings file stores that number, so each table is indexed by
// code and its order is part of the file format.

#include "compose/DisplayCodes.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace varonel {

inline constexpr int TypeCount = 11;
inline constexpr int PositionCount = 9;

template <std::size_t Count>
using Labels = std::array<std::wstring_view, Count>;
using TypeLabelTable = Labels<TypeCount>;
using LabelTable = Labels<PositionCount>;

// The main window's type box; the tray's status line shows the same words, joined to the
// position label by a full-width colon.
inline constexpr TypeLabelTable MainTypeLabels{
    L"通常表示", L"並べて表示", L"拡大表示",   L"網状表示１", L"網状表示２", L"縦Ｌ通常",
    L"横Ｌ通常", L"縦Ｌ並べて", L"横Ｌ並べて", L"全面表示",   L"全体表示",
};

// The settings window's type box: the same words, but code 3 without its "１" (code 4 keeps
// its "２").
inline constexpr TypeLabelTable SettingsTypeLabels = [] {
    TypeLabelTable labels = MainTypeLabels;
    labels[static_cast<std::size_t>(DisplayType::Mesh1)].remove_suffix(
        std::wstring_view(L"１").size());
    return labels;
}();
static_assert(SettingsTypeLabels[static_cast<std::size_t>(DisplayType::Mesh1)] == L"網状表示");

// Column = code mod 3 (left, centre, right), row = code div 3 (top, middle, bottom).
inline constexpr LabelTable PositionLabels{
    L"左－上", L"中－上", L"右－上", L"左－中", L"中－中",
    L"右－中", L"左－下", L"中－下", L"右－下",
};

// The label of `code`; empty for a code the table does not hold.
template <std::size_t Count>
constexpr std::wstring_view LabelOf(const Labels<Count>& table, int code) {
    return code >= 0 && code < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(code)]
               : std::wstring_view{};
}

} // namespace varonel
