#include "compose/Composition.h"

#include "compose/DisplayTypes.h"
#include "compose/ImageCanvas.h"
#include "compose/Layout.h"
#include "compose/Plan.h"
#include "compose/Scaling.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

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

// The screen-sized file of a scaled picture, written a band of rows at a time as the drawing
// makes them, so that the canvas is never held: a band of about a quarter of a mebibyte (small
// enough to stay in the processor's cache while it is drawn), written with one call. A row the
// drawing is handed keeps the background beside the picture's columns; a row it
// is not handed (one that the picture does not reach) is the background alone.
class ScaledFile final : public CanvasRows {
public:
    ScaledFile(const bmp::PlacedSink& sink, PictureSize size, Rgb background)
        : sink_(sink), size_(size), stride_(Image::StrideOf(size.Width)),
          bandRows_(static_cast<int>(std::clamp<std::size_t>(
              (std::size_t{1} << 18) / stride_, 1, static_cast<std::size_t>(size.Height)))),
          band_(Image::Allocate(static_cast<std::uint64_t>(size.Width),
                                static_cast<std::uint64_t>(bandRows_))),
          handed_(static_cast<std::size_t>(bandRows_)),
          drawn_(static_cast<std::size_t>(bandRows_)) {
        if (!band_)
            return;
        band_->Fill(background);
        background_.assign(band_->Row(0), band_->Row(0) + 3 * static_cast<std::size_t>(size.Width));
    }

    bool Ready() const { return band_.has_value(); }
    PictureSize Size() const override { return size_; }

    // Rows are asked for from the top down; a band is written once a row below it is asked for.
    std::uint8_t* Row(int y) override {
        if (!band_ || y < first_ || y >= size_.Height)
            return nullptr;
        while (y >= first_ + RowsOfBand())
            if (!Flush())
                return nullptr;
        const int slot = SlotOf(y);
        handed_[static_cast<std::size_t>(slot)] = true;
        return band_->Row(slot);
    }

    // Writes the rows not written yet.
    bool Finish() {
        while (band_ && first_ < size_.Height)
            if (!Flush())
                return false;
        return band_.has_value();
    }

private:
    int RowsOfBand() const { return std::min(bandRows_, size_.Height - first_); }
    // Stored bottom-up: the band's last row comes first in the file.
    int SlotOf(int y) const { return first_ + RowsOfBand() - 1 - y; }

    bool Flush() {
        const int rows = RowsOfBand();
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i) {
            // A row that held the picture in an earlier band and is not handed in this one.
            if (drawn_[i] && !handed_[i])
                std::memcpy(band_->Row(static_cast<int>(i)), background_.data(),
                            background_.size());
            drawn_[i] = handed_[i];
            handed_[i] = false;
        }
        const std::uint64_t offset =
            bmp::HeaderBytes +
            std::uint64_t{stride_} * static_cast<std::uint64_t>(size_.Height - first_ - rows);
        if (!sink_(offset, band_->Row(0), static_cast<std::size_t>(rows) * stride_))
            return false;
        first_ += rows;
        return true;
    }

    const bmp::PlacedSink& sink_;
    PictureSize size_;
    std::size_t stride_;
    int bandRows_;
    std::optional<Image> band_; // file rows, bottom-up, their padding zero
    std::vector<std::uint8_t> background_;
    std::vector<bool> handed_; // by slot: handed to the drawing in this band
    std::vector<bool> drawn_;  // by slot: handed to it in the band before
    int first_ = 0;            // the band's first row
};

// The pixels of a picture as it is decoded.
std::int64_t Decoded(PictureSize size) {
    return std::int64_t{size.Width} * size.Height;
}

// A scaled picture decoded with at least this many pixels is filtered on a second thread beside
// the decoding: below it, the filter's work is too little to pay for starting a thread (a
// millisecond or more under Wine) and the rows it holds.
constexpr std::int64_t SharedFrom = 1 << 20;

// The picture scaled to `placement` on a screen-sized canvas. At its own size it is the normal
// layout, so a picture that needs no scaling is copied as it is.
Composed DrawScaled(const CompositionRequest& request, const CompositionServices& services,
                    Picture& picture, const ScaledPlacement& placement) {
    const PictureSize size = picture.Size();
    const PictureSize screen{services.Screen.Width, services.Screen.Height};
    if (placement.Width == size.Width && placement.Height == size.Height)
        return ComposeLayout(DisplayType::Normal, request, services, picture);
    if (!Image::CanHold(static_cast<std::uint64_t>(screen.Width),
                        static_cast<std::uint64_t>(screen.Height)) ||
        Image::StrideOf(screen.Width) * static_cast<std::size_t>(screen.Height) >
            ImageCanvas::MaxBytes)
        return Composed::NotSaved;
    // A JPEG is decoded at the smallest size its decoder reduces to that still has at least the
    // scaled picture's pixels: less to decode, and the filter still works from at least as
    // many pixels as it makes.
    const PictureSize box{placement.Width, placement.Height};
    const Picture::Covering covering = picture.CoveringFor(box);
    // A turned photo's upright rows each need every stored row: it is turned whole first.
    std::optional<Image> turned;
    if (picture.Turn() != Orientation::AsStored) {
        turned = picture.ReadCovering(box);
        if (!turned || turned->Size() != covering.Size)
            return Composed::NotSaved;
    }
    const auto write = [&](const bmp::PlacedSink& sink) {
        ScaledFile file(sink, screen, services.Background);
        ScaledDrawing drawing(covering.Size, placement, file,
                              Decoded(covering.Size) >= SharedFrom ? services.threads : nullptr);
        if (!file.Ready())
            return false;
        if (drawing.RowCount() == 0)
            return file.Finish();
        if (turned)
            for (int y = drawing.FirstRow(); y < drawing.FirstRow() + drawing.RowCount(); ++y)
                drawing.TakeRow(y, turned->Row(y));
        // Rows go through the filter as they are decoded: a band and a few rows are held.
        else if (!picture.ReadCoveringRows(covering, drawing.FirstRow(), drawing.RowCount(),
                                           drawing))
            return false;
        return drawing.Complete() && file.Finish();
    };
    return services.pictures.SaveBmp(request.Bitmap, screen, write) ? Composed::Saved
                                                                    : Composed::NotSaved;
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
