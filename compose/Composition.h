#pragma once
#include "core/AppState.h"
namespace varonel {
enum class Composed { Saved, NotSaved };
Composed ComposeWallpaper(App& app);
} // namespace varonel
