#pragma once
// What the program knows of itself once it has started: its paths and the start-up settings.

#include "core/AppState.h"

namespace varonel {

// The program's folder and the paths of its files in it.
void FixPaths(App& app);
// The start-up option, make-only, the after-command and the resident interval.
void ReadStartUpSettings(App& app);

} // namespace varonel
