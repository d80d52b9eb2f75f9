#pragma once
// Setting and clearing the desktop wallpaper. Every change of the program goes through
// ApplyWallpaper.

#include "compose/Composition.h"
#include "compose/DisplayTypes.h"
#include "core/AppState.h"

#include <string_view>

namespace varonel {

inline constexpr std::wstring_view CommandFailedMessage = L"コマンドの実行に失敗しました。";

// The desktop's background colour: what the wallpaper shows where the picture leaves room or
// is transparent.
Rgb DesktopBackground(App& app);

// The composition of CurrentFile by WallType and WallPoint into BmpPath, on the desktop's screen
// and in its background colour.
Composed ComposeCurrent(App& app);

// Composes CurrentFile by WallType and WallPoint into BmpPath, registers it with the desktop
// unless MakeOnly is 1, then starts AfterCommand if one is set.
void ApplyWallpaper(App& app);

// After the screen changed (its resolution, the primary monitor): composes what this run last
// composed again, the same picture, type and position, for the primary screen as it is now, and
// registers the file afresh unless MakeOnly is 1, so that the desktop reads it again. Nothing
// happens when this run has composed nothing yet, when the screen has the size it was composed
// for, when the type is the enlarged one (the desktop stretches the picture itself), or when the
// desktop no longer shows BmpPath: someone else set another wallpaper since, and it stays. The
// list, LastChange and the after-command are not touched. True when it composed.
bool RecomposeForScreen(App& app);

// Removes the wallpaper picture; nothing else is looked at or changed.
void ClearWallpaper(App& app);

} // namespace varonel
