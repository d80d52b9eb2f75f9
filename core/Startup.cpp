#include "core/Startup.h"

#include "core/Settings.h"

namespace varonel {

void FixPaths(App& app) {
    AppState& s = app.State;
    s.AppPath = app.Os.process.ProgramFolder();
    if (s.AppPath.empty() || s.AppPath.back() != L'\\')
        s.AppPath += L'\\';
    s.ExePath = s.AppPath + L"Varonel.exe";
    s.IniPath = s.AppPath + L"Varonel.Ini";
    s.BmpPath = s.AppPath + L"Varonel.Bmp";
}

void ReadStartUpSettings(App& app) {
    const SettingsFile ini = app.Settings();
    AppState& s = app.State;
    s.StartUpMode = *ReadNumber(ini, keys::StartUpMode);
    s.MakeOnly = *ReadNumber(ini, keys::MakeOnly);
    s.AfterCommand = ReadText(ini, keys::AfterCommand);
    s.Monitors = *ReadNumber(ini, keys::Monitors);
    s.SwitchSeconds = *ReadNumber(ini, keys::SwitchSeconds);
}

} // namespace varonel
