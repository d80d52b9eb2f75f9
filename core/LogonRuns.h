#pragma once
// The two runs a Startup-folder shortcut starts at logon.

#include "core/AppState.h"

namespace varonel {

// "S": changes the wallpaper once to the next picture of the logon list (section StartUp), in
// list order or at random, and returns; the process then ends.
void StartUpChange(App& app);

// "J": goes resident without the main window: the tray window with the main window's list,
// type and position; the first change comes from the timer or a click on the icon.
void StartUpResident(App& app);

// The candidate of `count` that random order takes for the fraction r (0 <= r < 1).
int RandomIndex(int count, double r);

} // namespace varonel
