#pragma once
// Start-up: the single-instance check, the program's paths, the start-up settings and the
// choice of the run by the command-line argument; and the resident run's start.

#include "core/AppState.h"
#include "windows/Windows.h"

#include <string_view>

namespace varonel {

enum class Run {
    ChangeOnce, // "S": change the wallpaper once and quit
    Resident,   // "J": go resident in the notification area
    MainWindow, // anything else
};

// The argument with letters upper-cased and blanks at both ends removed decides.
Run ChooseRun(std::wstring_view arguments);

enum class Outcome {
    EndProcess, // end at once, no window gets its closing steps
    RunWindows, // a window is loaded: the program lives until the last one is unloaded
};

// Runs once, first. Fills app.State and starts the run the command line asks for, opening its
// window from `windows`.
Outcome Main(App& app, Windows& windows);

// "J": goes resident without the main window: the tray window with the main window's list,
// type and position; the first change comes from the timer or a click on the icon.
void StartUpResident(App& app, Windows& windows);

} // namespace varonel
