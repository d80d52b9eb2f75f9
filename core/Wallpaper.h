#pragma once
// Setting and clearing the desktop wallpaper. Every change of the program goes through
// ApplyWallpaper.

#include "compose/Composition.h"
#include "compose/DisplayTypes.h"
#include "compose/Monitors.h"
#include "core/AppState.h"

#include <optional>
#include <string_view>

namespace varonel {

// How one file is laid over several monitors on the running Windows version: the span style
// exists from Windows 8 (6.2) on; before it the file is tiled from the primary's corner.
Spread SpreadFor(SystemVersion version);
// The desktop values for that.
DesktopStyle MonitorsStyle(Spread spread);

// The composition of `request` for several monitors: each monitor shows the file as
// DesktopStyleFor(request.Type) shows it on a screen of its own. The primary gets
// request.Picture, the others in the order of their left edges `others` in turn.
MonitorsRequest MonitorsRequestFor(const CompositionRequest& request,
                                   const std::vector<Monitor>& monitors,
                                   const std::vector<std::wstring>& others, Spread spread);

inline constexpr std::wstring_view CommandFailedMessage = L"コマンドの実行に失敗しました。";

// The desktop's background colour: what the wallpaper shows where the picture leaves room or
// is transparent.
Rgb DesktopBackground(Desktop& desktop);

// What this run last composed into a bitmap, kept for the screen's next change.
using LastComposition = std::optional<AppState::Composition>;

// The composition of the chosen picture by its type and position into the options' bitmap, on
// the desktop's screen (each monitor its own screen, the others showing the choice's
// OtherMonitorFiles) and in its background colour; a saved one is kept in `composed`.
Composed ComposeCurrent(const Platform& os, const WallpaperChoice& choice,
                        const WallpaperOptions& options, LastComposition& composed);

// Composes the chosen picture by its type and position into the options' bitmap, registers it
// with the desktop unless MakeOnly is 1, then starts AfterCommand if one is set.
void ApplyWallpaper(const Platform& os, const WallpaperChoice& choice,
                    const WallpaperOptions& options, LastComposition& composed);

// After the screen changed (its resolution, the primary monitor, a monitor added, removed, moved
// or turned): composes what this run last composed again, the same picture(s), type and
// position, for the desktop as it is now, and registers the file afresh unless MakeOnly is 1, so
// that the desktop reads it again (the desktop values too when several monitors are involved
// before or after, as they show the file another way). Nothing happens when this run has
// composed nothing yet, when the arrangement is the one it was composed for (for one monitor
// then and now: the primary's size), when one monitor then and now shows the enlarged type (the
// desktop stretches the picture itself), or when the desktop no longer shows the bitmap:
// someone else set another wallpaper since, and it stays. The list, LastChange and the
// after-command are not touched. True when it composed.
bool RecomposeForScreen(const Platform& os, const WallpaperOptions& options,
                        LastComposition& composed);

// Removes the wallpaper picture; nothing else is looked at or changed.
void ClearWallpaper(Desktop& desktop);

} // namespace varonel
