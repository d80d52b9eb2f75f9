#include "compose/Composition.h"

#include "compose/DisplayTypes.h"
#include "compose/ImageCanvas.h"
#include "compose/Layout.h"
#include "compose/Plan.h"
#include "compose/Scaling.h"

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

Composed WriteDecoded(const CompositionRequest& request, const CompositionServices& services,
                      Picture& picture, PictureRect part) {
    return services.pictures.SaveBmp(request.Bitmap, picture, part) ? Composed::Saved
                                                                    : Composed::NotSaved;
}

Composed ComposeLayout(DisplayType type, const CompositionRequest& request,
                       const CompositionServices& services, Picture& picture) {
    const PictureSize size = picture.Size();
    const std::optional<Plan> plan =
        PlanLayout(type, StartRun(services.Screen, size, request.Point));
    if (!plan)
        return Composed::NotSaved;
    // Only what the canvas shows is decoded. When it shows nothing of the picture, one pixel is
    // still, so that a picture that cannot be loaded gives no wallpaper here either.
    const PictureRect part = plan->Shown.Width > 0 ? plan->Shown : PictureRect{0, 0, 1, 1};
    // When one copy fills the canvas, the canvas is that part as it is decoded: it goes to the
    // file band by band, and neither it nor the canvas is ever held. The canvas's size limit
    // still holds.
    if (plan->OneCopyFills)
        return Image::StrideOf(part.Width) * static_cast<std::size_t>(part.Height) <=
                       ImageCanvas::MaxBytes
                   ? WriteDecoded(request, services, picture, part)
                   : Composed::NotSaved;

    const std::optional<Image> shown = picture.Read(part);
    if (!shown)
        return Composed::NotSaved;
    ImageCanvas canvas(*shown, services.Background);
    if (!DrawPlan(*plan, canvas, part.X, part.Y))
        return Composed::NotSaved;
    const Image* drawn = canvas.Drawn();
    return drawn ? Save(request, services, *drawn) : Composed::NotSaved;
}

// The picture scaled to `placement` on a screen-sized canvas. At its own size it is the normal
// layout, so a picture that needs no scaling is copied as it is.
Composed DrawScaled(const CompositionRequest& request, const CompositionServices& services,
                    Picture& picture, const ScaledPlacement& placement) {
    const PictureSize size = picture.Size();
    const ScreenSize screen = services.Screen;
    if (placement.Width == size.Width && placement.Height == size.Height)
        return ComposeLayout(DisplayType::Normal, request, services, picture);
    if (Image::StrideOf(screen.Width) * static_cast<std::size_t>(screen.Height) >
        ImageCanvas::MaxBytes)
        return Composed::NotSaved;
    auto canvas = Image::Allocate(static_cast<std::uint64_t>(screen.Width),
                                  static_cast<std::uint64_t>(screen.Height));
    if (!canvas)
        return Composed::NotSaved;
    canvas->Fill(services.Background);
    // A JPEG is decoded at the smallest size its decoder reduces to that still has at least the
    // scaled picture's pixels: less to decode, and the filter still works from at least as
    // many pixels as it makes.
    const PictureSize box{placement.Width, placement.Height};
    const Picture::Covering covering = picture.CoveringFor(box);
    ScaledDrawing drawing(covering.Size, placement, *canvas);
    if (drawing.RowCount() == 0)
        return Save(request, services, *canvas);
    if (picture.Turn() == Orientation::AsStored) {
        // Rows go through the filter as they are decoded: the canvas and a few rows are held.
        if (!picture.ReadCoveringRows(covering, drawing.FirstRow(), drawing.RowCount(), drawing) ||
            !drawing.Complete())
            return Composed::NotSaved;
    } else {
        // A turned photo's upright rows each need every stored row: it is turned whole.
        const std::optional<Image> source = picture.ReadCovering(box);
        if (!source || source->Size() != covering.Size)
            return Composed::NotSaved;
        for (int y = drawing.FirstRow(); y < drawing.FirstRow() + drawing.RowCount(); ++y)
            drawing.TakeRow(y, source->Row(y));
    }
    return Save(request, services, *canvas);
}

// The picture scaled to the screen by `mode`, placed by the request's position.
Composed ComposeScaled(const CompositionRequest& request, const CompositionServices& services,
                       Picture& picture, ScaleTo mode) {
    const PictureSize size = picture.Size();
    const auto placement = PlaceScaled(mode, services.Screen.Width, services.Screen.Height,
                                       size.Width, size.Height, request.Point);
    return placement ? DrawScaled(request, services, picture, *placement) : Composed::NotSaved;
}

// The picture opened for a composition: none when it cannot be opened or has no pixels.
std::optional<Picture> OpenPicture(const CompositionRequest& request,
                                   const CompositionServices& services) {
    std::optional<Picture> picture = services.pictures.Open(request.Picture);
    if (!picture || !picture->HasPixels())
        return std::nullopt;
    // What is transparent shows the background, as the space around the copies does.
    picture->SetBackground(services.Background);
    return picture;
}

} // namespace

Composed ComposeWallpaper(const CompositionRequest& request, const CompositionServices& services) {
    // One opening for the whole change: the size, and then the part shown, from one decoder.
    // A picture that cannot be opened, or whose pixels cannot be decoded, leaves the previous
    // wallpaper file as it is.
    std::optional<Picture> picture = OpenPicture(request, services);
    if (!picture)
        return Composed::NotSaved;
    const PictureSize size = picture->Size();
    // A type whose file is the picture itself leaves the stretching to the desktop.
    const DisplayTypeRow* row = RowOf(request.Type);
    if (row && row->File == WallpaperFile::PictureItself)
        return WriteDecoded(request, services, *picture, {0, 0, size.Width, size.Height});
    if (row && row->File == WallpaperFile::ScaledToCover)
        return ComposeScaled(request, services, *picture, ScaleTo::Cover);
    if (row && row->File == WallpaperFile::ScaledToFit)
        return ComposeScaled(request, services, *picture, ScaleTo::Fit);
    return ComposeLayout(request.Type, request, services, *picture);
}

Composed ComposeStretched(const CompositionRequest& request, const CompositionServices& services) {
    std::optional<Picture> picture = OpenPicture(request, services);
    if (!picture)
        return Composed::NotSaved;
    const ScreenSize screen = services.Screen;
    return DrawScaled(request, services, *picture, {screen.Width, screen.Height, {0, 0}});
}

} // namespace varonel
