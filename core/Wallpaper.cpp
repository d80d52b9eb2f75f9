#include "core/Wallpaper.h"

#include "compose/Background.h"

namespace varonel {

DesktopStyle DesktopStyleFor(DisplayType type) {
    switch (type) {
    case DisplayType::Normal:
        return {L"0", L"0"}; // once, centred: the composed file is screen-sized
    case DisplayType::Enlarged:
        return {L"2", L"0"}; // stretched to the screen
    default:
        return {L"0", L"1"}; // tiled from the top-left corner
    }
}

Composed ComposeCurrent(App& app) {
    const AppState& s = app.State;
    // The stored codes are the enumerators' values.
    const CompositionRequest request{s.CurrentFile, static_cast<DisplayType>(s.WallType),
                                     static_cast<Position>(s.WallPoint), s.BmpPath};
    Desktop& desktop = app.Os.desktop;
    return ComposeWallpaper(request, {app.Os.pictures, desktop.PrimaryScreen(),
                                      BackgroundColour(desktop.BackgroundColourText())});
}

void ApplyWallpaper(App& app) {
    const DesktopStyle style = DesktopStyleFor(static_cast<DisplayType>(app.State.WallType));
    // A picture that cannot be composed leaves the previous file; the desktop gets whatever
    // is at BmpPath, as it would after any other change.
    ComposeCurrent(app);

    if (app.State.MakeOnly == 0) {
        app.Os.desktop.SetDesktopValues({{L"WallpaperOriginY", L"0"},
                                         {L"WallpaperOriginX", L"0"},
                                         {L"WallpaperStyle", style.WallpaperStyle},
                                         {L"TileWallpaper", style.TileWallpaper}});
        app.Os.desktop.SetWallpaper(app.State.BmpPath);
    }

    if (app.State.AfterCommand.empty())
        return;
    if (!app.Os.desktop.StartCommand(app.State.AfterCommand))
        app.Os.dialogs.Message(CommandFailedMessage, MessageKind::Error);
}

void ClearWallpaper(App& app) {
    app.Os.desktop.SetWallpaper(L"");
}

} // namespace varonel
