#include "compose/Composition.h"

#include "compose/ImageCanvas.h"
#include "compose/Layout.h"
#include "compose/Plan.h"

#include <optional>

namespace varonel {
namespace {

RunState StartRun(ScreenSize screen, PictureSize picture, Position point) {
    RunState run;
    run.ScreenWidth = screen.Width;
    run.ScreenHeight = screen.Height;
    run.PictureWidth = picture.Width;
    run.PictureHeight = picture.Height;
    const Offsets at =
        PositionOffsets(point, screen.Width, screen.Height, picture.Width, picture.Height);
    run.OffsetX = at.X;
    run.OffsetY = at.Y;
    return run;
}

Composed Save(const CompositionRequest& request, const CompositionServices& services,
              const Image& image) {
    return services.pictures.SaveBmp(request.Bitmap, image) ? Composed::Saved : Composed::NotSaved;
}

} // namespace

Composed ComposeWallpaper(const CompositionRequest& request, const CompositionServices& services) {
    Pictures& pictures = services.pictures;
    // The enlarged type is the picture itself; the desktop stretches it.
    if (request.Type == DisplayType::Enlarged) {
        const std::optional<Image> picture = pictures.Load(request.Picture);
        // A picture that cannot be loaded leaves the previous wallpaper file as it is.
        if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
            return Composed::NotSaved;
        return Save(request, services, *picture);
    }

    const std::optional<PictureSize> size = pictures.Measure(request.Picture);
    if (!size || size->Width <= 0 || size->Height <= 0)
        return Composed::NotSaved;
    const std::optional<Plan> plan =
        PlanLayout(request.Type, StartRun(services.Screen, *size, request.Point));
    if (!plan)
        return Composed::NotSaved;
    // Only what the canvas shows is decoded. When it shows nothing of the picture, one pixel is
    // still, so that a picture that cannot be loaded gives no wallpaper here either.
    const PictureRect part = plan->Shown.Width > 0 ? plan->Shown : PictureRect{0, 0, 1, 1};
    const std::optional<Image> picture = pictures.LoadRegion(request.Picture, part);
    if (!picture)
        return Composed::NotSaved;
    // Drawing it would make a copy of the part as it is; so the part itself is written, and the
    // canvas is never made. The canvas's size limit still holds.
    if (plan->OneCopyFills)
        return picture->SizeBytes() <= ImageCanvas::MaxBytes ? Save(request, services, *picture)
                                                             : Composed::NotSaved;

    ImageCanvas canvas(*picture, services.Background);
    if (!DrawPlan(*plan, canvas, part.X, part.Y))
        return Composed::NotSaved;
    const Image* drawn = canvas.Drawn();
    return drawn ? Save(request, services, *drawn) : Composed::NotSaved;
}

} // namespace varonel
