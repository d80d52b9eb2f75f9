#include "core/Wallpaper.h"

#include "base/Text.h"
#include "compose/Background.h"

namespace varonel {

Rgb DesktopBackground(App& app) {
    return BackgroundColour(app.Os.desktop.BackgroundColourText());
}

namespace {

Composed Compose(App& app, const CompositionRequest& request) {
    const ScreenSize screen = app.Os.desktop.PrimaryScreen();
    const Composed result =
        ComposeWallpaper(request, {app.Os.pictures, screen, DesktopBackground(app)});
    if (result == Composed::Saved)
        app.State.LastComposed = AppState::Composition{request, screen};
    return result;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

} // namespace

Composed ComposeCurrent(App& app) {
    const AppState& s = app.State;
    // The stored codes are the enumerators' values.
    return Compose(app, {s.CurrentFile, static_cast<DisplayType>(s.WallType),
                         static_cast<Position>(s.WallPoint), s.BmpPath});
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

bool RecomposeForScreen(App& app) {
    const auto& last = app.State.LastComposed;
    if (!last)
        return false;
    const DisplayTypeRow* row = RowOf(last->Request.Type);
    if (!row || !row->RecomposedForScreen)
        return false;
    const ScreenSize now = app.Os.desktop.PrimaryScreen();
    if (now.Width == last->Screen.Width && now.Height == last->Screen.Height)
        return false;
    // Paths name files without regard to case.
    const auto shown = app.Os.desktop.CurrentWallpaper();
    if (!shown || !SamePath(*shown, last->Request.Bitmap))
        return false;
    const CompositionRequest request = last->Request;
    if (Compose(app, request) != Composed::Saved)
        return false;
    if (app.State.MakeOnly == 0)
        app.Os.desktop.SetWallpaper(request.Bitmap);
    return true;
}

void ClearWallpaper(App& app) {
    app.Os.desktop.SetWallpaper(L"");
}

} // namespace varonel
