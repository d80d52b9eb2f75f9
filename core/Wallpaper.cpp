#include "core/Wallpaper.h"

#include "base/Text.h"
#include "compose/Background.h"

namespace varonel {

Rgb DesktopBackground(Desktop& desktop) {
    return BackgroundColour(desktop.BackgroundColourText());
}

namespace {

Composed Compose(const Platform& os, const CompositionRequest& request, LastComposition& composed) {
    const ScreenSize screen = os.desktop.PrimaryScreen();
    const Composed result =
        ComposeWallpaper(request, {os.pictures, screen, DesktopBackground(os.desktop)});
    if (result == Composed::Saved)
        composed = AppState::Composition{request, screen};
    return result;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

} // namespace

Composed ComposeCurrent(const Platform& os, const WallpaperChoice& choice,
                        const WallpaperOptions& options, LastComposition& composed) {
    // The stored codes are the enumerators' values.
    return Compose(os,
                   {choice.File, static_cast<DisplayType>(choice.Type),
                    static_cast<Position>(choice.Point), options.Bitmap},
                   composed);
}

void ApplyWallpaper(const Platform& os, const WallpaperChoice& choice,
                    const WallpaperOptions& options, LastComposition& composed) {
    const DesktopStyle style = DesktopStyleFor(static_cast<DisplayType>(choice.Type));
    // A picture that cannot be composed leaves the previous file; the desktop gets whatever
    // is at the bitmap's path, as it would after any other change.
    ComposeCurrent(os, choice, options, composed);

    if (options.MakeOnly == 0) {
        os.desktop.SetDesktopValues({{L"WallpaperOriginY", L"0"},
                                     {L"WallpaperOriginX", L"0"},
                                     {L"WallpaperStyle", style.WallpaperStyle},
                                     {L"TileWallpaper", style.TileWallpaper}});
        os.desktop.SetWallpaper(options.Bitmap);
    }

    if (options.AfterCommand.empty())
        return;
    if (!os.desktop.StartCommand(options.AfterCommand))
        os.dialogs.Message(CommandFailedMessage, MessageKind::Error);
}

bool RecomposeForScreen(const Platform& os, const WallpaperOptions& options,
                        LastComposition& composed) {
    const auto& last = composed;
    if (!last)
        return false;
    const DisplayTypeRow* row = RowOf(last->Request.Type);
    if (!row || !row->RecomposedForScreen)
        return false;
    const ScreenSize now = os.desktop.PrimaryScreen();
    if (now.Width == last->Screen.Width && now.Height == last->Screen.Height)
        return false;
    // Paths name files without regard to case.
    const auto shown = os.desktop.CurrentWallpaper();
    if (!shown || !SamePath(*shown, last->Request.Bitmap))
        return false;
    const CompositionRequest request = last->Request;
    if (Compose(os, request, composed) != Composed::Saved)
        return false;
    if (options.MakeOnly == 0)
        os.desktop.SetWallpaper(request.Bitmap);
    return true;
}

void ClearWallpaper(Desktop& desktop) {
    desktop.SetWallpaper(L"");
}

} // namespace varonel
