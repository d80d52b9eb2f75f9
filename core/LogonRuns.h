#pragma once
// The run "S" that a Startup-folder shortcut starts at logon, and the random pick that it and
// the tray share.

#include "core/AppState.h"

namespace varonel {

// "S": changes the wallpaper once to the next picture of the logon list (section StartUp), in
// list order or at random, and returns; the process then ends.
void StartUpChange(App& app);

// The candidate of `count` that random order takes for the fraction r (0 <= r < 1).
int RandomIndex(int count, double r);

} // namespace varonel
