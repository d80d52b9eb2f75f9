#include "core/Startup.h"

#include "base/Text.h"
#include "core/LogonRuns.h"
#include "core/Settings.h"
#include "windows/Windows.h"
#include "windows/frmMain.h"

namespace varonel {

Run ChooseRun(std::wstring_view arguments) {
    const std::wstring argument = UpperAscii(TrimBlanks(arguments));
    if (argument == L"S")
        return Run::ChangeOnce;
    if (argument == L"J")
        return Run::Resident;
    return Run::MainWindow;
}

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
    s.SwitchSeconds = *ReadNumber(ini, keys::SwitchSeconds);
}

Outcome Main(App& app) {
    // A second copy ends before it reads or writes anything; the running one is not told.
    if (!app.Os.process.ClaimSingleInstance())
        return Outcome::EndProcess;
    FixPaths(app);
    app.State.Resident = false;
    app.State.MainOpen = false;
    ReadStartUpSettings(app);

    switch (ChooseRun(app.Os.process.CommandLineArguments())) {
    case Run::ChangeOnce:
        StartUpChange(app);
        return Outcome::EndProcess;
    case Run::Resident:
        StartUpResident(app);
        return Outcome::RunWindows;
    case Run::MainWindow:
        app.Forms->Main().Show();
        return Outcome::RunWindows;
    }
    return Outcome::EndProcess;
}

} // namespace varonel
