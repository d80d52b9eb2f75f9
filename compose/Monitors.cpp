#include "compose/Monitors.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace varonel {
namespace {

int FloorMod(int a, int b) {
    return ((a % b) + b) % b;
}

// The file over the bounding rectangle, written piece by piece where it shows each pixel of
// the rectangle ("the canvas"): at the same place when spanned; tiled from the primary's
// corner, the canvas turned round so that its pixel at that corner comes first.
class FileRows {
public:
    FileRows(const bmp::PlacedSink& sink, PictureSize size, int turnX, int turnY)
        : sink_(sink), size_(size), stride_(Image::StrideOf(size.Width)), turnX_(turnX),
          turnY_(turnY) {}

    // `count` pixels of canvas row `y` from `x` on, which stay inside the canvas.
    bool Put(int x, int y, const std::uint8_t* pixels, int count) {
        const int row = FloorMod(y - turnY_, size_.Height);
        const int column = FloorMod(x - turnX_, size_.Width);
        const int first = std::min(count, size_.Width - column);
        return Write(column, row, pixels, first) &&
               (first == count || Write(0, row, pixels + 3 * std::size_t(first), count - first));
    }

    // The bytes after each row's last pixel, zero as in any file the program writes.
    bool PutPadding() {
        const std::size_t used = 3 * static_cast<std::size_t>(size_.Width);
        const std::uint8_t zeros[3] = {};
        for (int row = 0; row < size_.Height && used != stride_; ++row)
            if (!sink_(OffsetOf(row) + used, zeros, stride_ - used))
                return false;
        return true;
    }

private:
    std::uint64_t OffsetOf(int row) const {
        // Rows are stored from the bottom up.
        return bmp::HeaderBytes +
               std::uint64_t{stride_} * static_cast<std::uint64_t>(size_.Height - 1 - row);
    }
    bool Write(int column, int row, const std::uint8_t* pixels, int count) {
        return sink_(OffsetOf(row) + 3 * static_cast<std::uint64_t>(column), pixels,
                     3 * static_cast<std::size_t>(count));
    }

    const bmp::PlacedSink& sink_;
    PictureSize size_;
    std::size_t stride_;
    int turnX_, turnY_;
};

std::vector<std::uint8_t> RowOf(Rgb colour, int width) {
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = colour.B;
        row[i + 1] = colour.G;
        row[i + 2] = colour.R;
    }
    return row;
}

// What no monitor shows gets the background; the monitors' rectangles are left for their
// compositions, which write every pixel of them.
bool FillBesideMonitors(FileRows& file, PictureSize canvas, const std::vector<Monitor>& places,
                        Rgb colour) {
    const std::vector<std::uint8_t> background = RowOf(colour, canvas.Width);
    std::vector<std::pair<int, int>> spans;
    for (int y = 0; y < canvas.Height; ++y) {
        spans.clear();
        for (const Monitor& m : places)
            if (y >= m.Top && y < m.Top + m.Height)
                spans.emplace_back(m.Left, m.Left + m.Width);
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (const auto& [from, to] : spans) {
            if (from > x && !file.Put(x, y, background.data(), from - x))
                return false;
            x = std::max(x, to);
        }
        if (x < canvas.Width && !file.Put(x, y, background.data(), canvas.Width - x))
            return false;
    }
    return true;
}

// A run of pixels of one monitor row taken from consecutive pixels of a file row.
struct Segment {
    int To = 0;   // first pixel in the monitor's row
    int From = 0; // first pixel in the file's row
    int Count = 0;
};

// Where pixel `at` of a screen `screen` long comes from in a file `file` long, or -1 for none.
int SourceOf(ScreenShows shows, int at, int screen, int file) {
    if (shows == ScreenShows::Centred) {
        const int from = at - (screen - file) / 2;
        return from >= 0 && from < file ? from : -1;
    }
    // Tiled; a stretched monitor is given a file of its own size, which tiles once.
    return at % file;
}

// Pictures as ComposeWallpaper sees them for one or more monitors of one size and picture:
// opening goes to the system, and the file it saves lands in each monitor's rectangle of the
// wallpaper instead, row by row as it comes, shown as the desktop would show that file on a
// screen of the monitor's size.
class MonitorCapture final : public Pictures {
public:
    MonitorCapture(Pictures& system, FileRows& file, std::vector<std::pair<int, int>> corners,
                   PictureSize monitor, ScreenShows shows, Rgb background)
        : system_(system), file_(file), corners_(std::move(corners)), width_(monitor.Width),
          height_(monitor.Height), shows_(shows), background_(background) {}

    std::optional<Picture> Open(const std::wstring& path) override { return system_.Open(path); }

    bool SaveBmp(const std::wstring&, const Image& image) override {
        return Begin(image.Size()) &&
               PutRows(0, image.Height(), [&](int row) { return image.Row(row); });
    }

    bool SaveBmp(const std::wstring&, Picture& picture, PictureRect region) override {
        if (!Begin({region.Width, region.Height}))
            return false;
        const std::size_t stride = Image::StrideOf(region.Width);
        return picture.ReadBands(region, [&](const Band& band) {
            // A band holds its rows bottom-up, as the file does.
            return PutRows(band.Top, band.Rows, [&](int row) {
                return band.Bytes +
                       static_cast<std::size_t>(band.Top + band.Rows - 1 - row) * stride;
            });
        });
    }

    // A composition saves whole files only.
    bool SaveBmp(const std::wstring&, PictureSize, const bmp::PlacedRows&) override {
        return false;
    }

private:
    bool Begin(PictureSize file) {
        fileSize_ = file;
        segments_.clear();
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
        // What the file leaves of a row (one centred and narrower) keeps the background.
        line_ = RowOf(background_, width_);
        // Rows that the file leaves (one centred and lower) are the background alone.
        for (int y = 0; y < height_; ++y)
            if (SourceOf(shows_, y, height_, file.Height) < 0 && !PutMonitorRow(y, line_.data()))
                return false;
        return true;
    }

    bool PutMonitorRow(int y, const std::uint8_t* pixels) {
        for (const auto& [x0, y0] : corners_)
            if (!file_.Put(x0, y0 + y, pixels, width_))
                return false;
        return true;
    }

    // Rows first to first + rows of the file, row `r` at rowAt(r): every monitor row that
    // shows one of them is written.
    bool PutRows(int first, int rows, const std::function<const std::uint8_t*(int)>& rowAt) {
        // A file row that is the monitor's row as it is goes out without a copy.
        const bool asItIs = segments_.size() == 1 && segments_.front().To == 0 &&
                            segments_.front().From == 0 && segments_.front().Count == width_;
        for (int y = 0; y < height_; ++y) {
            const int from = SourceOf(shows_, y, height_, fileSize_.Height);
            if (from < first || from >= first + rows)
                continue;
            const std::uint8_t* source = rowAt(from);
            if (!asItIs) {
                for (const Segment& s : segments_)
                    std::memcpy(line_.data() + 3 * static_cast<std::size_t>(s.To),
                                source + 3 * static_cast<std::size_t>(s.From),
                                3 * static_cast<std::size_t>(s.Count));
                source = line_.data();
            }
            if (!PutMonitorRow(y, source))
                return false;
        }
        return true;
    }

    Pictures& system_;
    FileRows& file_;
    std::vector<std::pair<int, int>> corners_; // each monitor's top-left corner on the canvas
    int width_, height_;                       // the monitors' size
    ScreenShows shows_;
    Rgb background_;
    PictureSize fileSize_;
    std::vector<Segment> segments_;
    std::vector<std::uint8_t> line_; // one monitor row as it is put together
};

const Monitor& PrimaryOf(const std::vector<MonitorPicture>& monitors) {
    for (const MonitorPicture& m : monitors)
        if (m.Place.Primary)
            return m.Place;
    return monitors.front().Place;
}

// Monitors of one size that show one picture: their compositions are the same, made once.
struct SameComposition {
    const MonitorPicture* First;
    std::vector<std::pair<int, int>> Corners; // on the canvas
};

std::vector<SameComposition> GroupSame(const std::vector<MonitorPicture>& monitors,
                                       const Monitor& bounds) {
    std::vector<SameComposition> groups;
    for (const MonitorPicture& m : monitors) {
        const std::pair corner{m.Place.Left - bounds.Left, m.Place.Top - bounds.Top};
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return g.First->Picture == m.Picture && g.First->Place.Width == m.Place.Width &&
                   g.First->Place.Height == m.Place.Height;
        });
        if (same != groups.end())
            same->Corners.push_back(corner);
        else
            groups.push_back({&m, {corner}});
    }
    return groups;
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
    const PictureSize canvas{bounds.Width, bounds.Height};
    std::vector<Monitor> onCanvas;
    for (const Monitor& m : places)
        onCanvas.push_back({m.Left - bounds.Left, m.Top - bounds.Top, m.Width, m.Height, false});
    const Monitor& primary = PrimaryOf(request.Monitors);
    const bool turned = request.How == Spread::TiledFromPrimary;
    const int turnX = turned ? primary.Left - bounds.Left : 0;
    const int turnY = turned ? primary.Top - bounds.Top : 0;
    // Stretched, each monitor's file is the picture at the monitor's size, which fills it once.
    const bool stretched = request.Shows == ScreenShows::Stretched;
    const ScreenShows shows = stretched ? ScreenShows::Tiled : request.Shows;

    // Nothing of the wallpaper is held: each monitor's composition goes into the file row by
    // row as it is made, and monitors that show the same composition get it from one.
    const auto write = [&](const bmp::PlacedSink& sink) {
        FileRows file(sink, canvas, turnX, turnY);
        if (!file.PutPadding() || !FillBesideMonitors(file, canvas, onCanvas, services.Background))
            return false;
        for (const SameComposition& group : GroupSame(request.Monitors, bounds)) {
            const Monitor& m = group.First->Place;
            MonitorCapture capture(services.pictures, file, group.Corners, {m.Width, m.Height},
                                   shows, services.Background);
            const CompositionRequest one{group.First->Picture, request.Type, request.Point,
                                         request.Bitmap};
            const CompositionServices alone{capture, {m.Width, m.Height}, services.Background};
            if ((stretched ? ComposeStretched(one, alone) : ComposeWallpaper(one, alone)) !=
                Composed::Saved)
                return false;
        }
        return true;
    };
    return services.pictures.SaveBmp(request.Bitmap, canvas, write) ? Composed::Saved
                                                                    : Composed::NotSaved;
}

} // namespace varonel
