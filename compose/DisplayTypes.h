#pragma once
// What each display type means, in one table: what file its composition makes, how the desktop
// must show that file, and whether a change of the screen's size composes it again. The
// composition, the registration and the recomposition after a display change all read it, so a
// type is described once.

#include "compose/DisplayCodes.h"
#include "compose/Layout.h"

#include <array>
#include <string_view>

namespace varonel {

// What the composed file is.
enum class WallpaperFile {
    ScreenLayout,  // a screen-sized canvas that the type's layout draws
    TileLayout,    // a tile that the type's layout draws, for the desktop to repeat
    PictureItself, // the picture as it is, for the desktop to stretch
    ScaledToCover, // a screen-sized canvas that the scaled picture covers (Scaling.h)
    ScaledToFit,   // a screen-sized canvas that shows the whole scaled picture (Scaling.h)
};

// The desktop's two values that say how it shows the file.
struct DesktopStyle {
    std::wstring_view WallpaperStyle;
    std::wstring_view TileWallpaper;
};

using LayoutProcedure = bool (*)(WorkCanvas& canvas, const RunState& run);

struct DisplayTypeRow {
    DisplayType Type;
    WallpaperFile File;
    // Draws the layout of a ScreenLayout or TileLayout type; null for the others.
    LayoutProcedure Layout;
    // The composition relies on it: a tile lands where the position says only when tiling starts
    // at the top-left corner.
    DesktopStyle Style;
    // Composed again for the new size after a change of the screen. The picture itself needs
    // no new file: the desktop stretches it to whatever size the screen has.
    bool RecomposedForScreen;
};

namespace layouts {
inline bool Mesh1(WorkCanvas& canvas, const RunState& run) {
    return DrawPattern(canvas, run, L"1010010110100101");
}
inline bool Mesh2(WorkCanvas& canvas, const RunState& run) {
    return DrawPattern(canvas, run, L"0101101001011010");
}
inline bool VerticalLines(WorkCanvas& canvas, const RunState& run) {
    return DrawPattern(canvas, run, L"1111000011110000");
}
inline bool HorizontalLines(WorkCanvas& canvas, const RunState& run) {
    return DrawPattern(canvas, run, L"1010101010101010");
}
} // namespace layouts

inline constexpr DesktopStyle OnceCentred{L"0", L"0"};
inline constexpr DesktopStyle StretchedToScreen{L"2", L"0"};
inline constexpr DesktopStyle TiledFromTopLeft{L"0", L"1"};

// Indexed by code.
inline constexpr std::array<DisplayTypeRow, 11> DisplayTypeTable{{
    {DisplayType::Normal, WallpaperFile::ScreenLayout, DrawNormal, OnceCentred, true},
    {DisplayType::Tiled, WallpaperFile::TileLayout, DrawTile, TiledFromTopLeft, true},
    {DisplayType::Enlarged, WallpaperFile::PictureItself, nullptr, StretchedToScreen, false},
    {DisplayType::Mesh1, WallpaperFile::TileLayout, layouts::Mesh1, TiledFromTopLeft, true},
    {DisplayType::Mesh2, WallpaperFile::TileLayout, layouts::Mesh2, TiledFromTopLeft, true},
    {DisplayType::VerticalLine, WallpaperFile::TileLayout, DrawVertical, TiledFromTopLeft, true},
    {DisplayType::HorizontalLine, WallpaperFile::TileLayout, DrawHorizontal, TiledFromTopLeft,
     true},
    {DisplayType::VerticalLines, WallpaperFile::TileLayout, layouts::VerticalLines,
     TiledFromTopLeft, true},
    {DisplayType::HorizontalLines, WallpaperFile::TileLayout, layouts::HorizontalLines,
     TiledFromTopLeft, true},
    {DisplayType::Fill, WallpaperFile::ScaledToCover, nullptr, OnceCentred, true},
    {DisplayType::Fit, WallpaperFile::ScaledToFit, nullptr, OnceCentred, true},
}};

constexpr bool RowsInCodeOrder() {
    for (std::size_t i = 0; i < DisplayTypeTable.size(); ++i)
        if (static_cast<std::size_t>(DisplayTypeTable[i].Type) != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder());

// The row of `type`; null for a code the table does not hold, which composes nothing.
constexpr const DisplayTypeRow* RowOf(DisplayType type) {
    const auto code = static_cast<int>(type);
    return code >= 0 && code < static_cast<int>(DisplayTypeTable.size())
               ? &DisplayTypeTable[static_cast<std::size_t>(code)]
               : nullptr;
}

// How the desktop shows the file of `type`. A code outside the table composes no file, and the
// desktop tiles whatever file is there from its top-left corner.
constexpr DesktopStyle DesktopStyleFor(DisplayType type) {
    const DisplayTypeRow* row = RowOf(type);
    return row ? row->Style : TiledFromTopLeft;
}

} // namespace varonel
