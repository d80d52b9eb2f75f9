#pragma once
// Setting and clearing the desktop wallpaper. Every change of the program goes through
// ApplyWallpaper.

#include "compose/Composition.h"
#include "compose/DisplayTypes.h"
#include "core/AppState.h"

#include <optional>
#include <string_view>

namespace varonel {

inline constexpr std::wstring_view CommandFailedMessage = L"コマンドの実行に失敗しました。";

// The desktop's background colour: what the wallpaper shows where the picture leaves room or
// is transparent.
Rgb DesktopBackground(Desktop& desktop);

// What this run last composed into a bitmap, kept for the screen's next change.
using LastComposition = std::optional<AppState::Composition>;

// The composition of the chosen picture by its type and position into the options' bitmap, on
// the desktop's screen and in its background colour; a saved one is kept in `composed`.
Composed ComposeCurrent(const Platform& os, const WallpaperChoice& choice,
                        const WallpaperOptions& options, LastComposition& composed);

// Composes the chosen picture by its type and position into the options' bitmap, registers it
// with the desktop unless MakeOnly is 1, then starts AfterCommand if one is set.
void ApplyWallpaper(const Platform& os, const WallpaperChoice& choice,
                    const WallpaperOptions& options, LastComposition& composed);

// After the screen changed (its resolution, the primary monitor): composes what this run last
// composed again, the same picture, type and position, for the primary screen as it is now, and
// registers the file afresh unless MakeOnly is 1, so that the desktop reads it again. Nothing
// happens when this run has composed nothing yet, when the screen has the size it was composed
// for, when the type is the enlarged one (the desktop stretches the picture itself), or when the
// desktop no longer shows the bitmap: someone else set another wallpaper since, and it stays.
// The list, LastChange and the after-command are not touched. True when it composed.
bool RecomposeForScreen(const Platform& os, const WallpaperOptions& options,
                        LastComposition& composed);

// Removes the wallpaper picture; nothing else is looked at or changed.
void ClearWallpaper(Desktop& desktop);

} // namespace varonel
