#include "core/LogonRuns.h"

#include "core/ListFile.h"
#include "core/Settings.h"
#include "core/Wallpaper.h"

#include <algorithm>
#include <cmath>

namespace varonel {

int RandomIndex(int count, double r) {
    // The clamp keeps a fraction that rounds up to 1 from ever naming one past the last.
    return std::clamp(static_cast<int>(std::floor(count * r)), 0, count - 1);
}

std::vector<int> FurtherEntries(App& app, int count, int index, bool inOrder) {
    std::vector<int> further;
    if (app.State.Monitors != 1 || count < 1)
        return further;
    const std::size_t monitors = app.Os.desktop.Monitors().size();
    for (std::size_t i = 1; i < monitors; ++i)
        further.push_back(inOrder ? (index + static_cast<int>(i)) % count
                                  : RandomIndex(count, app.Os.clock.RandomFraction()));
    return further;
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
    std::vector<int> further;
    if (s.StartUpMode == 1) {
        index = settings.FileNo;
        if (index > count - 1 || index < 1)
            index = 0;
        further = FurtherEntries(app, count, index, true);
        // Past every entry this change shows; one that went round the list's end goes on from
        // its start.
        const int used = index + 1 + static_cast<int>(further.size());
        WriteNumber(app.Settings(), keys::StartUpList.FileNo, used > count ? used % count : used);
    } else {
        index = RandomIndex(count, app.Os.clock.RandomFraction());
        further = FurtherEntries(app, count, index, false);
    }

    s.CurrentFile = list.Entries[static_cast<std::size_t>(index)];
    WallpaperChoice choice = s.Choice();
    for (const int entry : further)
        choice.OtherMonitorFiles.push_back(list.Entries[static_cast<std::size_t>(entry)]);
    ApplyWallpaper(app.Os, choice, s.Options(), s.LastComposed);
}

} // namespace varonel
