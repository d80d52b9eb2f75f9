#include "core/Wallpaper.h"

#include "base/Text.h"
#include "compose/Background.h"

#include <algorithm>

namespace varonel {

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

Rgb DesktopBackground(Desktop& desktop) {
    return BackgroundColour(desktop.BackgroundColourText());
}

namespace {

// The desktop as a composition finds it.
struct Arrangement {
    ScreenSize Screen;
    std::vector<Monitor> Monitors;
    bool Several() const { return Monitors.size() > 1; }
};

Arrangement CurrentArrangement(Desktop& desktop) {
    return {desktop.PrimaryScreen(), desktop.Monitors()};
}

Composed Compose(const Platform& os, const CompositionRequest& request, const Arrangement& desktop,
                 const std::vector<std::wstring>& others, LastComposition& composed) {
    const Rgb background = DesktopBackground(os.desktop);
    const Composed result =
        desktop.Several()
            ? ComposeMonitors(MonitorsRequestFor(request, desktop.Monitors, others,
                                                 SpreadFor(os.desktop.Version())),
                              {os.pictures, desktop.Screen, background, &os.threads})
            : ComposeWallpaper(request, {os.pictures, desktop.Screen, background, &os.threads});
    if (result == Composed::Saved)
        composed = AppState::Composition{request, desktop.Screen, desktop.Monitors, others};
    return result;
}

// The four desktop values that show the file as composed for `desktop`.
void RegisterStyle(Desktop& desktop, DisplayType type, const Arrangement& arrangement) {
    const DesktopStyle style =
        arrangement.Several() ? MonitorsStyle(SpreadFor(desktop.Version())) : DesktopStyleFor(type);
    desktop.SetDesktopValues({{L"WallpaperOriginY", L"0"},
                              {L"WallpaperOriginX", L"0"},
                              {L"WallpaperStyle", style.WallpaperStyle},
                              {L"TileWallpaper", style.TileWallpaper}});
}

Composed ComposeChoice(const Platform& os, const WallpaperChoice& choice,
                       const WallpaperOptions& options, const Arrangement& desktop,
                       LastComposition& composed) {
    // The stored codes are the enumerators' values.
    return Compose(os,
                   {choice.File, static_cast<DisplayType>(choice.Type),
                    static_cast<Position>(choice.Point), options.Bitmap},
                   desktop, choice.OtherMonitorFiles, composed);
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

} // namespace

Composed ComposeCurrent(const Platform& os, const WallpaperChoice& choice,
                        const WallpaperOptions& options, LastComposition& composed) {
    return ComposeChoice(os, choice, options, CurrentArrangement(os.desktop), composed);
}

void ApplyWallpaper(const Platform& os, const WallpaperChoice& choice,
                    const WallpaperOptions& options, LastComposition& composed) {
    const Arrangement desktop = CurrentArrangement(os.desktop);
    // A picture that cannot be composed leaves the previous file; the desktop gets whatever
    // is at the bitmap's path, as it would after any other change.
    ComposeChoice(os, choice, options, desktop, composed);

    if (options.MakeOnly == 0) {
        RegisterStyle(os.desktop, static_cast<DisplayType>(choice.Type), desktop);
        os.desktop.SetWallpaper(options.Bitmap);
    }

    if (options.AfterCommand.empty())
        return;
    if (!os.desktop.StartCommand(options.AfterCommand))
        os.dialogs.Message(CommandFailedMessage, MessageKind::Error);
}

bool RecomposeForScreen(const Platform& os, const WallpaperOptions& options,
                        LastComposition& composed) {
    if (!composed)
        return false;
    const Arrangement now = CurrentArrangement(os.desktop);
    const bool severalThen = composed->Monitors.size() > 1;
    if (!severalThen && !now.Several()) {
        // One screen then and now: the picture itself is stretched by the desktop.
        const DisplayTypeRow* row = RowOf(composed->Request.Type);
        if (!row || !row->RecomposedForScreen ||
            (now.Screen.Width == composed->Screen.Width &&
             now.Screen.Height == composed->Screen.Height))
            return false;
    } else if (now.Monitors == composed->Monitors) {
        return false;
    }
    // Paths name files without regard to case.
    const auto shown = os.desktop.CurrentWallpaper();
    if (!shown || !SamePath(*shown, composed->Request.Bitmap))
        return false;
    // Copies: a saved composition replaces what `composed` holds.
    const CompositionRequest request = composed->Request;
    const std::vector<std::wstring> others = composed->OtherMonitorFiles;
    if (Compose(os, request, now, others, composed) != Composed::Saved)
        return false;
    if (options.MakeOnly == 0) {
        // From one monitor to several or back the desktop shows the file another way.
        if (severalThen || now.Several())
            RegisterStyle(os.desktop, request.Type, now);
        os.desktop.SetWallpaper(request.Bitmap);
    }
    return true;
}

void ClearWallpaper(Desktop& desktop) {
    desktop.SetWallpaper(L"");
}

} // namespace varonel
