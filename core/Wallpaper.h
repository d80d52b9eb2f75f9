#pragma once
// Setting and clearing the desktop wallpaper. Every change of the program goes through
// ApplyWallpaper.

#include "compose/Composition.h"
#include "core/AppState.h"

#include <string_view>

namespace varonel {

struct DesktopStyle {
    std::wstring_view WallpaperStyle;
    std::wstring_view TileWallpaper;
};

// How the desktop must show the composed file for a display type: the composition relies on
// it (a tile lands where the position says only when tiling starts at the top-left corner).
DesktopStyle DesktopStyleFor(DisplayType type);

inline constexpr std::wstring_view CommandFailedMessage = L"コマンドの実行に失敗しました。";

// The composition of CurrentFile by WallType and WallPoint into BmpPath, on the desktop's screen
// and in its background colour.
Composed ComposeCurrent(App& app);

// Composes CurrentFile by WallType and WallPoint into BmpPath, registers it with the desktop
// unless MakeOnly is 1, then starts AfterCommand if one is set.
void ApplyWallpaper(App& app);

// Removes the wallpaper picture; nothing else is looked at or changed.
void ClearWallpaper(App& app);

} // namespace varonel
