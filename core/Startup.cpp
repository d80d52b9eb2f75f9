/*
 * Fills the shared state at start; FixPaths has to come before App::Settings() is called, as that
 * copies IniPath into the SettingsFile the settings are read through.
 */
#include "core/Startup.h"

#include "core/Settings.h"

namespace varonel {

void FixPaths(AppState& state, Process& process) {
    state.AppPath = process.ProgramFolder();
    // A drive's root already ends in a backslash; the empty test keeps back() off an empty string.
    if (state.AppPath.empty() || state.AppPath.back() != L'\\')
        state.AppPath += L'\\';
    state.ExePath = state.AppPath + L"Varonel.exe";
    state.IniPath = state.AppPath + L"Varonel.Ini";
    state.BmpPath = state.AppPath + L"Varonel.Bmp";
}

void ReadStartUpSettings(AppState& state, const SettingsFile& ini) {
    state.StartUpMode = *ReadNumber(ini, keys::StartUpMode);
    state.MakeOnly = *ReadNumber(ini, keys::MakeOnly);
    state.AfterCommand = ReadText(ini, keys::AfterCommand);
    state.Monitors = *ReadNumber(ini, keys::Monitors);
    state.SwitchSeconds = *ReadNumber(ini, keys::SwitchSeconds);
}

} // namespace varonel
