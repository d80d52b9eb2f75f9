#include "core/Wallpaper.h"

#include "base/Text.h"
#include "compose/Background.h"

#include <algorithm>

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

Spread SpreadFor(SystemVersion version) {
    return version >= SystemVersion{6, 2} ? Spread::Span : Spread::TiledFromPrimary;
}

DesktopStyle MonitorsStyle(Spread spread) {
    // Span: the file over the bounding rectangle of the monitors, pixel for pixel when it has
    // that rectangle's size. Before it, tiled from the primary's top-left corner.
    return spread == Spread::Span ? DesktopStyle{L"22", L"0"} : DesktopStyle{L"0", L"1"};
}

MonitorsRequest MonitorsRequestFor(const CompositionRequest& request,
                                   const std::vector<Monitor>& monitors,
                                   const std::vector<std::wstring>& others, Spread spread) {
    const DesktopStyle style = DesktopStyleFor(request.Type);
    MonitorsRequest several;
    several.Type = request.Type;
    several.Point = request.Point;
    several.Bitmap = request.Bitmap;
    several.How = spread;
    several.Shows = style.WallpaperStyle == L"2"  ? ScreenShows::Stretched
                    : style.TileWallpaper == L"1" ? ScreenShows::Tiled
                                                  : ScreenShows::Centred;
    // The primary shows the request's picture; the others, from the leftmost on, the further
    // pictures in turn, and the request's picture once those run out.
    std::vector<Monitor> order = monitors;
    std::stable_sort(order.begin(), order.end(), [](const Monitor& a, const Monitor& b) {
        return a.Primary != b.Primary ? a.Primary : a.Left < b.Left;
    });
    std::size_t next = 0;
    for (const Monitor& m : order) {
        const bool own = !m.Primary && next < others.size();
        several.Monitors.push_back({m, own ? others[next++] : request.Picture});
    }
    return several;
}

Rgb DesktopBackground(App& app) {
    return BackgroundColour(app.Os.desktop.BackgroundColourText());
}

namespace {

// The desktop as a composition finds it.
struct Arrangement {
    ScreenSize Screen;
    std::vector<Monitor> Monitors;
    bool Several() const { return Monitors.size() > 1; }
};

Arrangement CurrentArrangement(App& app) {
    return {app.Os.desktop.PrimaryScreen(), app.Os.desktop.Monitors()};
}

Composed Compose(App& app, const CompositionRequest& request, const Arrangement& desktop,
                 const std::vector<std::wstring>& others) {
    const Rgb background = DesktopBackground(app);
    const Composed result =
        desktop.Several()
            ? ComposeMonitors(MonitorsRequestFor(request, desktop.Monitors, others,
                                                 SpreadFor(app.Os.desktop.Version())),
                              {app.Os.pictures, desktop.Screen, background})
            : ComposeWallpaper(request, {app.Os.pictures, desktop.Screen, background});
    if (result == Composed::Saved)
        app.State.LastComposed =
            AppState::Composition{request, desktop.Screen, desktop.Monitors, others};
    return result;
}

// The four desktop values that show the file as composed for `desktop`.
void RegisterStyle(App& app, DisplayType type, const Arrangement& desktop) {
    const DesktopStyle style = desktop.Several()
                                   ? MonitorsStyle(SpreadFor(app.Os.desktop.Version()))
                                   : DesktopStyleFor(type);
    app.Os.desktop.SetDesktopValues({{L"WallpaperOriginY", L"0"},
                                     {L"WallpaperOriginX", L"0"},
                                     {L"WallpaperStyle", style.WallpaperStyle},
                                     {L"TileWallpaper", style.TileWallpaper}});
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

} // namespace

namespace {

Composed ComposeCurrent(App& app, const Arrangement& desktop) {
    const AppState& s = app.State;
    // The stored codes are the enumerators' values.
    return Compose(app,
                   {s.CurrentFile, static_cast<DisplayType>(s.WallType),
                    static_cast<Position>(s.WallPoint), s.BmpPath},
                   desktop, s.OtherMonitorFiles);
}

} // namespace

Composed ComposeCurrent(App& app) {
    return ComposeCurrent(app, CurrentArrangement(app));
}

void ApplyWallpaper(App& app) {
    const Arrangement desktop = CurrentArrangement(app);
    // A picture that cannot be composed leaves the previous file; the desktop gets whatever
    // is at BmpPath, as it would after any other change.
    ComposeCurrent(app, desktop);
    // Chosen for this change alone: a caller that chooses none gives every monitor CurrentFile.
    app.State.OtherMonitorFiles.clear();

    if (app.State.MakeOnly == 0) {
        RegisterStyle(app, static_cast<DisplayType>(app.State.WallType), desktop);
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
    const Arrangement now = CurrentArrangement(app);
    const bool severalThen = last->Monitors.size() > 1;
    if (!severalThen && !now.Several()) {
        // One screen then and now: the enlarged type is stretched by the desktop itself.
        if (last->Request.Type == DisplayType::Enlarged ||
            (now.Screen.Width == last->Screen.Width && now.Screen.Height == last->Screen.Height))
            return false;
    } else if (now.Monitors == last->Monitors) {
        return false;
    }
    // Paths name files without regard to case.
    const auto shown = app.Os.desktop.CurrentWallpaper();
    if (!shown || !SamePath(*shown, last->Request.Bitmap))
        return false;
    const CompositionRequest request = last->Request;
    const std::vector<std::wstring> others = last->OtherMonitorFiles;
    if (Compose(app, request, now, others) != Composed::Saved)
        return false;
    if (app.State.MakeOnly == 0) {
        // From one monitor to several or back the desktop shows the file another way.
        if (severalThen || now.Several())
            RegisterStyle(app, request.Type, now);
        app.Os.desktop.SetWallpaper(request.Bitmap);
    }
    return true;
}

void ClearWallpaper(App& app) {
    app.Os.desktop.SetWallpaper(L"");
}

} // namespace varonel
