#include "compose/Composition.h"

#include "compose/Background.h"
#include "compose/ImageCanvas.h"
#include "compose/Layout.h"

#include <optional>

namespace varonel {
namespace {

// False for a failed copy and for a type without a layout of its own.
bool DrawLayout(int type, WorkCanvas& canvas, const RunState& run) {
    switch (type) {
    case 0:
        return DrawNormal(canvas, run);
    case 1:
        return DrawTile(canvas, run);
    case 3:
        return DrawPattern(canvas, run, L"1010010110100101");
    case 4:
        return DrawPattern(canvas, run, L"0101101001011010");
    case 5:
        return DrawVertical(canvas, run);
    case 6:
        return DrawHorizontal(canvas, run);
    case 7:
        return DrawPattern(canvas, run, L"1111000011110000");
    case 8:
        return DrawPattern(canvas, run, L"1010101010101010");
    default:
        return false;
    }
}

RunState StartRun(ScreenSize screen, const Image& picture, int point) {
    RunState run;
    run.ScreenWidth = screen.Width;
    run.ScreenHeight = screen.Height;
    run.PictureWidth = picture.Width();
    run.PictureHeight = picture.Height();
    const Offsets at =
        PositionOffsets(point, screen.Width, screen.Height, picture.Width(), picture.Height());
    run.OffsetX = at.X;
    run.OffsetY = at.Y;
    return run;
}

Composed Save(App& app, const Image& image) {
    return app.Os.pictures.SaveBmp(app.State.BmpPath, image) ? Composed::Saved : Composed::NotSaved;
}

} // namespace

Composed ComposeWallpaper(App& app) {
    const AppState& state = app.State;
    const Rgb fill = BackgroundColour(app.Os.desktop.BackgroundColourText());
    const ScreenSize screen = app.Os.desktop.PrimaryScreen();
    // A picture that cannot be loaded leaves the previous wallpaper file as it is.
    const std::optional<Image> picture = app.Os.pictures.Load(state.CurrentFile);
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return Composed::NotSaved;

    // The enlarged type is the picture itself; the desktop stretches it.
    if (state.WallType == 2)
        return Save(app, *picture);

    ImageCanvas canvas(*picture, fill);
    if (!DrawLayout(state.WallType, canvas, StartRun(screen, *picture, state.WallPoint)))
        return Composed::NotSaved;
    const Image* drawn = canvas.Drawn();
    return drawn ? Save(app, *drawn) : Composed::NotSaved;
}

} // namespace varonel
