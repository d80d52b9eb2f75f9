#include "app/Main.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/ListFile.h"
#include "core/LogonRuns.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/ui/Program.h"
#include "windows/frmIcon.h"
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

Outcome Main(App& app, Windows& windows) {
    // A second copy ends before it reads or writes anything; the running one is not told.
    if (!app.Os.process.ClaimSingleInstance())
        return Outcome::EndProcess;
    FixPaths(app.State, app.Os.process);
    app.State.Resident = false;
    app.State.MainOpen = false;
    ReadStartUpSettings(app.State, app.Settings());

    switch (ChooseRun(app.Os.process.CommandLineArguments())) {
    case Run::ChangeOnce:
        StartUpChange(app);
        return Outcome::EndProcess;
    case Run::Resident:
        StartUpResident(app, windows);
        return Outcome::RunWindows;
    case Run::MainWindow:
        windows.Main().Show();
        return Outcome::RunWindows;
    }
    return Outcome::EndProcess;
}

void StartUpResident(App& app, Windows& windows) {
    AppState& s = app.State;
    frmIcon& icon = windows.Icon();
    icon.Load();
    const ListSettings settings = LoadListSettings(app.Settings(), keys::Main);
    s.WallType = settings.Type;
    s.WallPoint = settings.Point;
    s.ListName = settings.List;

    // Without its list the tray stays resident with nothing to show until the main window
    // hands it one.
    const PictureList list = ReadPictureList(app.Os.files, s.AppPath + s.ListName);
    if (!s.ListName.empty() && list.Status != ReadStatus::NotFound)
        icon.TakeList(list.Entries, NumberText(s.SwitchSeconds), s.WallType, s.WallPoint);
    icon.StartTimer();
}

int ProgramMain(const Platform& os, ui::Application& ui) {
    App app(os, ui);
    Windows windows(app);
    if (Main(app, windows) == Outcome::RunWindows)
        ui.Run(); // until the last loaded window is unloaded
    return 0;
}

} // namespace varonel
