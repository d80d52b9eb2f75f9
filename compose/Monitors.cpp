#include "compose/Monitors.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace varonel {
namespace {

// `count` pixels of row `y` of `image` from `x` on set to `colour`.
void FillRun(Image& image, int y, int x, int count, Rgb colour) {
    std::uint8_t* p = image.Row(y) + 3 * static_cast<std::size_t>(x);
    for (int i = 0; i < count; ++i, p += 3) {
        p[0] = colour.B;
        p[1] = colour.G;
        p[2] = colour.R;
    }
}

// What no monitor shows gets the background; the monitors' rectangles are left for their
// compositions, which write every pixel of them (or fill first what they leave).
void FillBesideMonitors(Image& canvas, const std::vector<Monitor>& places, Rgb colour) {
    std::vector<std::pair<int, int>> spans;
    for (int y = 0; y < canvas.Height(); ++y) {
        spans.clear();
        for (const Monitor& m : places)
            if (y >= m.Top && y < m.Top + m.Height)
                spans.emplace_back(m.Left, m.Left + m.Width);
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (const auto& [from, to] : spans) {
            if (from > x)
                FillRun(canvas, y, x, from - x, colour);
            x = std::max(x, to);
        }
        if (x < canvas.Width())
            FillRun(canvas, y, x, canvas.Width() - x, colour);
    }
}

// A run of pixels of one canvas row taken from consecutive pixels of a file row.
struct Segment {
    int To = 0;   // first pixel in the monitor's row
    int From = 0; // first pixel in the file's row
    int Count = 0;
};

int FloorMod(int a, int b) {
    return ((a % b) + b) % b;
}

// Where pixel `at` of a screen `screen` long comes from in a file `file` long, or -1 for none.
int SourceOf(ScreenShows shows, int at, int screen, int file) {
    switch (shows) {
    case ScreenShows::Tiled:
        return at % file;
    case ScreenShows::Centred: {
        const int from = at - (screen - file) / 2;
        return from >= 0 && from < file ? from : -1;
    }
    case ScreenShows::Stretched: // nearest neighbour: the file pixel under the screen pixel's
                                 // centre
        return static_cast<int>((2 * std::int64_t{at} + 1) * file / (2 * std::int64_t{screen}));
    }
    return -1;
}

// Pictures as ComposeWallpaper sees them for one monitor: opening goes to the system, and the
// file it saves lands in the monitor's rectangle of the canvas instead, shown as the desktop
// would show that file on a screen of the monitor's size.
class MonitorCapture final : public Pictures {
public:
    MonitorCapture(Pictures& system, Image& canvas, int x, int y, const Monitor& place,
                   ScreenShows shows, Rgb background)
        : system_(system), canvas_(canvas), x_(x), y_(y), width_(place.Width),
          height_(place.Height), shows_(shows), background_(background) {}

    std::optional<Picture> Open(const std::wstring& path) override { return system_.Open(path); }

    bool SaveBmp(const std::wstring&, const Image& image) override {
        Begin(image.Size());
        PutRows(0, image.Height(), [&](int row) { return image.Row(row); });
        return true;
    }

    bool SaveBmp(const std::wstring&, Picture& picture, PictureRect region) override {
        Begin({region.Width, region.Height});
        const std::size_t stride = Image::StrideOf(region.Width);
        return picture.ReadBands(region, [&](const Band& band) {
            // A band holds its rows bottom-up, as the file does.
            PutRows(band.Top, band.Rows, [&](int row) {
                return band.Bytes +
                       static_cast<std::size_t>(band.Top + band.Rows - 1 - row) * stride;
            });
            return true;
        });
    }

private:
    void Begin(PictureSize file) {
        file_ = file;
        segments_.clear();
        covered_ = 0;
        for (int x = 0; x < width_; ++x) {
            const int from = SourceOf(shows_, x, width_, file.Width);
            if (from < 0)
                continue;
            if (!segments_.empty()) {
                Segment& last = segments_.back();
                if (last.To + last.Count == x && last.From + last.Count == from) {
                    ++last.Count;
                    continue;
                }
            }
            segments_.push_back({x, from, 1});
        }
        for (const Segment& segment : segments_)
            covered_ += segment.Count;
        // The canvas starts unfilled: a file that leaves part of the monitor (one centred and
        // smaller) has the background put there first.
        bool everyRow = true;
        for (int y = 0; y < height_ && everyRow; ++y)
            everyRow = SourceOf(shows_, y, height_, file.Height) >= 0;
        if (covered_ != width_ || !everyRow)
            for (int y = 0; y < height_; ++y)
                FillRun(canvas_, y_ + y, x_, width_, background_);
    }

    // Rows first to first + rows of the file, row `r` at rowAt(r): every monitor row that
    // shows one of them gets its pixels.
    void PutRows(int first, int rows, const std::function<const std::uint8_t*(int)>& rowAt) {
        for (int y = 0; y < height_; ++y) {
            const int from = SourceOf(shows_, y, height_, file_.Height);
            if (from < first || from >= first + rows)
                continue;
            const std::uint8_t* source = rowAt(from);
            std::uint8_t* target = canvas_.Row(y_ + y) + 3 * static_cast<std::size_t>(x_);
            for (const Segment& s : segments_)
                std::memcpy(target + 3 * static_cast<std::size_t>(s.To),
                            source + 3 * static_cast<std::size_t>(s.From),
                            3 * static_cast<std::size_t>(s.Count));
        }
    }

    Pictures& system_;
    Image& canvas_;
    int x_, y_;          // the monitor's top-left corner on the canvas
    int width_, height_; // the monitor's size
    ScreenShows shows_;
    Rgb background_;
    PictureSize file_;
    std::vector<Segment> segments_;
    int covered_ = 0; // monitor pixels of a row that the file gives
};

const Monitor& PrimaryOf(const std::vector<MonitorPicture>& monitors) {
    for (const MonitorPicture& m : monitors)
        if (m.Place.Primary)
            return m.Place;
    return monitors.front().Place;
}

// Turns the canvas round so that its pixel at the primary's top-left corner comes first: tiled
// from the primary's corner, the file then shows every desktop point its own canvas pixel.
void TurnToPrimary(Image& canvas, int primaryX, int primaryY) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(canvas.Width());
    const std::size_t shift = 3 * static_cast<std::size_t>(FloorMod(primaryX, canvas.Width()));
    if (shift != 0)
        for (int y = 0; y < canvas.Height(); ++y)
            std::rotate(canvas.Row(y), canvas.Row(y) + shift, canvas.Row(y) + rowBytes);
    const std::size_t rows = static_cast<std::size_t>(FloorMod(primaryY, canvas.Height()));
    if (rows != 0)
        std::rotate(canvas.Row(0), canvas.Row(0) + rows * canvas.Stride(),
                    canvas.Row(0) + canvas.SizeBytes());
}

} // namespace

Monitor BoundingRectangle(const std::vector<Monitor>& monitors) {
    if (monitors.empty())
        return {};
    int left = monitors.front().Left, top = monitors.front().Top;
    int right = left + monitors.front().Width, bottom = top + monitors.front().Height;
    for (const Monitor& m : monitors) {
        left = std::min(left, m.Left);
        top = std::min(top, m.Top);
        right = std::max(right, m.Left + m.Width);
        bottom = std::max(bottom, m.Top + m.Height);
    }
    return {left, top, right - left, bottom - top, false};
}

Composed ComposeMonitors(const MonitorsRequest& request, const CompositionServices& services) {
    if (request.Monitors.empty())
        return Composed::NotSaved;
    std::vector<Monitor> places;
    for (const MonitorPicture& m : request.Monitors) {
        if (m.Place.Width <= 0 || m.Place.Height <= 0)
            return Composed::NotSaved;
        places.push_back(m.Place);
    }
    const Monitor bounds = BoundingRectangle(places);
    if (!Image::CanHold(static_cast<std::uint64_t>(bounds.Width),
                        static_cast<std::uint64_t>(bounds.Height)))
        return Composed::NotSaved;
    std::optional<Image> canvas = Image::Allocate(static_cast<std::uint64_t>(bounds.Width),
                                                  static_cast<std::uint64_t>(bounds.Height));
    if (!canvas)
        return Composed::NotSaved;
    canvas->ClearPadding();
    // Places relative to the canvas; only what lies beside them is filled now, so that no
    // pixel is written twice where the monitors cover the rectangle.
    std::vector<Monitor> onCanvas;
    for (const Monitor& m : places)
        onCanvas.push_back({m.Left - bounds.Left, m.Top - bounds.Top, m.Width, m.Height, false});
    FillBesideMonitors(*canvas, onCanvas, services.Background);

    for (const MonitorPicture& m : request.Monitors) {
        MonitorCapture capture(services.pictures, *canvas, m.Place.Left - bounds.Left,
                               m.Place.Top - bounds.Top, m.Place, request.Shows,
                               services.Background);
        const CompositionRequest one{m.Picture, request.Type, request.Point, request.Bitmap};
        if (ComposeWallpaper(one,
                             {capture, {m.Place.Width, m.Place.Height}, services.Background}) !=
            Composed::Saved)
            return Composed::NotSaved;
    }

    if (request.How == Spread::TiledFromPrimary) {
        const Monitor& primary = PrimaryOf(request.Monitors);
        TurnToPrimary(*canvas, primary.Left - bounds.Left, primary.Top - bounds.Top);
    }
    return services.pictures.SaveBmp(request.Bitmap, *canvas) ? Composed::Saved
                                                              : Composed::NotSaved;
}

} // namespace varonel
