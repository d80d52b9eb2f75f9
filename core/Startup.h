#pragma once
// What the program knows of itself once it has started: its paths and the start-up settings.

#include "core/AppState.h"
#include "core/Settings.h"
#include "platform/Process.h"

namespace varonel {

// The program's folder, the process's, and the paths of its files in it.
void FixPaths(AppState& state, Process& process);
// The start-up option, make-only, the after-command, the monitors' choice and the resident
// interval, from `ini`.
void ReadStartUpSettings(AppState& state, const SettingsFile& ini);

} // namespace varonel
