#include "core/LogonRuns.h"

#include "base/Numbers.h"
#include "core/ListFile.h"
#include "core/Settings.h"
#include "core/Wallpaper.h"
#include "windows/Windows.h"
#include "windows/frmIcon.h"

#include <algorithm>
#include <cmath>

namespace varonel {

int RandomIndex(int count, double r) {
    // The clamp keeps a fraction that rounds up to 1 from ever naming one past the last.
    return std::clamp(static_cast<int>(std::floor(count * r)), 0, count - 1);
}

void StartUpChange(App& app) {
    AppState& s = app.State;
    const ListSettings settings = LoadListSettings(app.Settings(), keys::StartUp);
    s.WallType = settings.Type;
    s.WallPoint = settings.Point;
    s.ListName = settings.List;

    // A missing list name, list file or acceptable line ends the run without a trace.
    const PictureList list = ReadPictureList(app.Os.files, s.AppPath + s.ListName);
    if (s.ListName.empty() || list.Entries.empty())
        return;

    const int count = static_cast<int>(list.Entries.size());
    int index = 0;
    if (s.StartUpMode == 1) {
        index = settings.FileNo;
        if (index > count - 1 || index < 1)
            index = 0;
        WriteNumber(app.Settings(), keys::StartUpList.FileNo, index + 1);
    } else {
        index = RandomIndex(count, app.Os.clock.RandomFraction());
    }

    s.CurrentFile = list.Entries[static_cast<std::size_t>(index)];
    ApplyWallpaper(app);
}

} // namespace varonel

namespace varonel {

void StartUpResident(App& app) {
    constexpr int TickMilliseconds = 250;
    AppState& s = app.State;
    frmIcon& icon = app.Forms->Icon();
    icon.Load();
    const ListSettings settings = LoadListSettings(app.Settings(), keys::Main);
    s.WallType = settings.Type;
    s.WallPoint = settings.Point;
    s.ListName = settings.List;

    // Without its list the tray stays resident with nothing to show until the main window
    // hands it one.
    const PictureList list = ReadPictureList(app.Os.files, s.AppPath + s.ListName);
    if (!s.ListName.empty() && list.Status != ReadStatus::NotFound) {
        for (const auto& entry : list.Entries)
            icon.lstPath.AddItem(entry);
        icon.menTimer.SetCaption(TimerCaption(NumberText(s.SwitchSeconds)));
        icon.menSetting.SetCaption(SettingCaption(s.WallType, s.WallPoint));
    }
    icon.timTime.SetInterval(TickMilliseconds);
}

} // namespace varonel
