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
    ApplyWallpaper(app.Os, s.Choice(), s.Options(), s.LastComposed);
}

} // namespace varonel
