#pragma once
// The composition run: one picture, its display type and position, and the desktop's
// background colour and screen size make the bitmap file that the desktop shows.

#include "core/AppState.h"

namespace varonel {

enum class Composed { Saved, NotSaved };

// Composes app.State.CurrentFile by WallType and WallPoint into app.State.BmpPath. The file is
// written only when the whole layout was drawn; the write replaces the previous file in one
// step. NotSaved, with the previous file left as it was, when the picture cannot be loaded, a
// copy fails, the type has no layout or the write fails. Of the picture only the part that the
// canvas shows is decoded (all of it for type 2, which saves the picture itself).
Composed ComposeWallpaper(App& app);

} // namespace varonel
