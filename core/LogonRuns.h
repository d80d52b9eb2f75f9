#pragma once
// The run "S" that a Startup-folder shortcut starts at logon, and the random pick that it and
// the tray share.

#include "core/AppState.h"

#include <vector>

namespace varonel {

// "S": changes the wallpaper once to the next picture of the logon list (section StartUp), in
// list order or at random, and returns; the process then ends.
void StartUpChange(App& app);

// The candidate of `count` that random order takes for the fraction r (0 <= r < 1).
int RandomIndex(int count, double r);

// The entries of a list of `count` that the monitors beyond the primary show when the primary
// shows entry `index`: none unless Monitors is 1 and the desktop has several monitors; else one
// a further monitor, in list order the entries after `index` (the list's start following its
// end), or each at random.
std::vector<int> FurtherEntries(App& app, int count, int index, bool inOrder);

} // namespace varonel
