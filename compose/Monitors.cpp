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

std::vector<std::uint8_t> RowOf(Rgb colour, int width) {
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = colour.B;
        row[i + 1] = colour.G;
        row[i + 2] = colour.R;
    }
    return row;
}

// A monitor's rectangle on the canvas (the bounding rectangle, its corner at 0, 0), and
// whether its rows come last, as they are made.
struct Place {
    int Left, Top, Width, Height;
    bool Streamed;
};

// The file over the canvas, written in runs of whole rows of about a mebibyte: one large write
// costs the system far less than a row's pieces one by one. The monitors' compositions are made
// one after the other; all but the last are held until the rows they share with it are written.
// A row of the last one goes out as soon as it is made with whatever the others and the
// background put there; the rest of the file follows at the end. Spanned, the file is the
// canvas; tiled from the primary's corner, the canvas turned round so that its pixel at that
// corner comes first.
class WallpaperRows {
public:
    WallpaperRows(const bmp::PlacedSink& sink, PictureSize canvas, std::vector<Place> places,
                  int turnX, int turnY, Rgb background)
        : sink_(sink), size_(canvas), stride_(Image::StrideOf(canvas.Width)),
          places_(std::move(places)), turnX_(FloorMod(turnX, canvas.Width)),
          turnY_(FloorMod(turnY, canvas.Height)), background_(RowOf(background, canvas.Width)),
          row_(3 * static_cast<std::size_t>(canvas.Width)),
          windowRows_(static_cast<int>(std::clamp<std::size_t>(
              (std::size_t{1} << 20) / stride_, 1, static_cast<std::size_t>(canvas.Height)))),
          window_(stride_ * static_cast<std::size_t>(windowRows_)),
          inWindow_(static_cast<std::size_t>(windowRows_)),
          pending_(static_cast<std::size_t>(canvas.Height)),
          written_(static_cast<std::size_t>(canvas.Height)) {
        for (const Place& p : places_)
            if (p.Streamed)
                for (int y = p.Top; y < p.Top + p.Height; ++y)
                    ++pending_[static_cast<std::size_t>(y)];
    }

    // `count` pixels of canvas row `y` from `x` on, of a monitor made before the last: kept
    // until the row is written.
    bool Hold(int x, int y, const std::uint8_t* pixels, int count) {
        if (!held_) {
            held_ = Image::Allocate(static_cast<std::uint64_t>(size_.Width),
                                    static_cast<std::uint64_t>(size_.Height));
            if (!held_)
                return false;
        }
        std::memcpy(held_->Row(y) + 3 * static_cast<std::size_t>(x), pixels,
                    3 * static_cast<std::size_t>(count));
        return true;
    }

    // Row `y` of the last monitors, `pixels` for each of them whose top-left corner is in
    // `corners`; a canvas row that has all its pieces then is written.
    bool Take(int y, const std::uint8_t* pixels, int width,
              const std::vector<std::pair<int, int>>& corners) {
        for (const auto& [x0, y0] : corners) {
            const int row = y0 + y;
            int here = 0;
            for (const auto& corner : corners)
                here += corner.second + y == row;
            std::size_t& pending = pending_[static_cast<std::size_t>(row)];
            if (pending == static_cast<std::size_t>(here)) {
                // The last pieces of the row: straight into it, the held ones beside them.
                pending = 0;
                if (!Emit(row, pixels, width, corners, y))
                    return false;
                continue;
            }
            if (pending == 0) // went out with the row just now, beside another corner's piece
                continue;
            if (!Hold(x0, row, pixels, width))
                return false;
            --pending;
        }
        return true;
    }

    // Writes every row not written yet. False when a row of the last monitors never came.
    bool Finish() {
        for (int fileRow = 0; fileRow < size_.Height; ++fileRow) {
            const int row = (fileRow + turnY_) % size_.Height;
            if (pending_[static_cast<std::size_t>(row)] != 0)
                return false;
            if (!written_[static_cast<std::size_t>(row)] && !Emit(row, nullptr, 0, {}, 0))
                return false;
        }
        return Flush();
    }

private:
    // Canvas row `row` put together in row_: the background where no monitor is, the held
    // pieces, and `pixels` at each corner on this row (monitor row `y`); then written.
    bool Emit(int row, const std::uint8_t* pixels, int width,
              const std::vector<std::pair<int, int>>& corners, int y) {
        written_[static_cast<std::size_t>(row)] = true;
        spans_.clear();
        for (const Place& p : places_) {
            if (row < p.Top || row >= p.Top + p.Height)
                continue;
            spans_.emplace_back(p.Left, p.Left + p.Width);
            const std::uint8_t* from = nullptr;
            if (p.Streamed)
                for (const auto& [x0, y0] : corners)
                    if (x0 == p.Left && y0 + y == row && width == p.Width)
                        from = pixels;
            if (!from) {
                if (!held_) // a piece that never came
                    return false;
                from = held_->Row(row) + 3 * static_cast<std::size_t>(p.Left);
            }
            std::memcpy(row_.data() + 3 * static_cast<std::size_t>(p.Left), from,
                        3 * static_cast<std::size_t>(p.Width));
        }
        std::sort(spans_.begin(), spans_.end());
        int x = 0;
        for (const auto& [from, to] : spans_) {
            if (from > x)
                std::memcpy(row_.data() + 3 * static_cast<std::size_t>(x), background_.data(),
                            3 * static_cast<std::size_t>(from - x));
            x = std::max(x, to);
        }
        if (x < size_.Width)
            std::memcpy(row_.data() + 3 * static_cast<std::size_t>(x), background_.data(),
                        3 * static_cast<std::size_t>(size_.Width - x));
        return Put(FloorMod(row - turnY_, size_.Height));
    }

    // row_ as file row `fileRow` (from the top), turned round by turnX_, into the window of
    // rows around it; a full window is written.
    bool Put(int fileRow) {
        const int window = fileRow / windowRows_;
        if (window != window_At_ && !Flush())
            return false;
        window_At_ = window;
        const int slot = fileRow - window * windowRows_;
        // Stored bottom-up: the window's last row comes first in the file.
        std::uint8_t* target =
            window_.data() + static_cast<std::size_t>(windowRows_ - 1 - slot) * stride_;
        const std::size_t shift = 3 * static_cast<std::size_t>(turnX_);
        std::memcpy(target, row_.data() + shift, row_.size() - shift);
        std::memcpy(target + row_.size() - shift, row_.data(), shift);
        inWindow_[static_cast<std::size_t>(slot)] = true;
        const int rows = std::min(windowRows_, size_.Height - window * windowRows_);
        return std::count(inWindow_.begin(), inWindow_.begin() + rows, true) < rows || Flush();
    }

    // Writes the window's rows, each run of neighbours at once.
    bool Flush() {
        if (window_At_ < 0)
            return true;
        const int first = window_At_ * windowRows_;
        for (int slot = 0; slot < windowRows_;) {
            if (!inWindow_[static_cast<std::size_t>(slot)]) {
                ++slot;
                continue;
            }
            int end = slot;
            while (end < windowRows_ && inWindow_[static_cast<std::size_t>(end)])
                ++end;
            // File rows first + slot to first + end - 1; the lowest of them comes first.
            const std::uint64_t offset =
                bmp::HeaderBytes +
                std::uint64_t{stride_} * static_cast<std::uint64_t>(size_.Height - first - end);
            if (!sink_(offset,
                       window_.data() + static_cast<std::size_t>(windowRows_ - end) * stride_,
                       static_cast<std::size_t>(end - slot) * stride_))
                return false;
            slot = end;
        }
        std::fill(inWindow_.begin(), inWindow_.end(), false);
        window_At_ = -1;
        return true;
    }

    const bmp::PlacedSink& sink_;
    PictureSize size_;
    std::size_t stride_;
    std::vector<Place> places_;
    int turnX_, turnY_;
    std::vector<std::uint8_t> background_; // a canvas row of the background colour
    std::vector<std::uint8_t> row_;        // the canvas row being put together
    int windowRows_;
    std::vector<std::uint8_t> window_; // file rows, bottom-up, their padding zero
    std::vector<bool> inWindow_;
    int window_At_ = -1;
    std::optional<Image> held_;        // the monitors made before the last, where they are
    std::vector<std::size_t> pending_; // pieces of the last monitors still to come, by row
    std::vector<bool> written_;
    std::vector<std::pair<int, int>> spans_;
};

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

// Where the monitors' rows go: row y of each of them, 3 * width bytes.
using MonitorRows = std::function<bool(int y, const std::uint8_t* pixels)>;

// Pictures as ComposeWallpaper sees them for one or more monitors of one size and picture:
// opening goes to the system, and the file it saves becomes the monitors' rows instead, row by
// row as it comes, shown as the desktop would show that file on a screen of the monitor's size.
class MonitorCapture final : public Pictures {
public:
    MonitorCapture(Pictures& system, MonitorRows rows, PictureSize monitor, ScreenShows shows,
                   Rgb background)
        : system_(system), rows_(std::move(rows)), width_(monitor.Width), height_(monitor.Height),
          shows_(shows), background_(background) {}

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

    // The scaled types hand their file in bands of whole rows, each band bottom-up as the file
    // has it; anything else is refused.
    bool SaveBmp(const std::wstring&, PictureSize size, const bmp::PlacedRows& rows) override {
        if (!Begin(size))
            return false;
        const std::uint64_t stride = Image::StrideOf(size.Width);
        return rows([&](std::uint64_t offset, const std::uint8_t* data, std::size_t bytes) {
            if (offset < bmp::HeaderBytes || (offset - bmp::HeaderBytes) % stride != 0 ||
                bytes % stride != 0)
                return false;
            const auto count = static_cast<int>(bytes / stride);
            const int first =
                size.Height - static_cast<int>((offset - bmp::HeaderBytes) / stride) - count;
            return first >= 0 && PutRows(first, count, [&](int row) {
                       return data + static_cast<std::size_t>(first + count - 1 - row) * stride;
                   });
        });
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
            if (SourceOf(shows_, y, height_, file.Height) < 0 && !rows_(y, line_.data()))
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
            if (!rows_(y, source))
                return false;
        }
        return true;
    }

    Pictures& system_;
    MonitorRows rows_;
    int width_, height_; // the monitors' size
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
    const Monitor& primary = PrimaryOf(request.Monitors);
    const bool turned = request.How == Spread::TiledFromPrimary;
    const int turnX = turned ? primary.Left - bounds.Left : 0;
    const int turnY = turned ? primary.Top - bounds.Top : 0;
    // Stretched, each monitor's file is the picture at the monitor's size, which fills it once.
    const bool stretched = request.Shows == ScreenShows::Stretched;
    const ScreenShows shows = stretched ? ScreenShows::Tiled : request.Shows;

    // Monitors that show the same composition get it from one. The one with the most pixels
    // is made last, so that as little as possible waits for it.
    std::vector<SameComposition> groups = GroupSame(request.Monitors, bounds);
    const auto pixels = [](const SameComposition& g) {
        return std::uint64_t{g.Corners.size()} * static_cast<std::uint64_t>(g.First->Place.Width) *
               static_cast<std::uint64_t>(g.First->Place.Height);
    };
    const auto largest =
        std::max_element(groups.begin(), groups.end(),
                         [&](const auto& a, const auto& b) { return pixels(a) < pixels(b); });
    std::rotate(largest, largest + 1, groups.end());
    std::vector<Place> onCanvas;
    for (const SameComposition& g : groups)
        for (const auto& [x, y] : g.Corners)
            onCanvas.push_back(
                {x, y, g.First->Place.Width, g.First->Place.Height, &g == &groups.back()});

    const auto write = [&](const bmp::PlacedSink& sink) {
        WallpaperRows file(sink, canvas, onCanvas, turnX, turnY, services.Background);
        for (const SameComposition& group : groups) {
            const Monitor& m = group.First->Place;
            const bool last = &group == &groups.back();
            MonitorRows rows = [&](int y, const std::uint8_t* row) {
                if (last)
                    return file.Take(y, row, m.Width, group.Corners);
                for (const auto& [x0, y0] : group.Corners)
                    if (!file.Hold(x0, y0 + y, row, m.Width))
                        return false;
                return true;
            };
            MonitorCapture capture(services.pictures, std::move(rows), {m.Width, m.Height}, shows,
                                   services.Background);
            const CompositionRequest one{group.First->Picture, request.Type, request.Point,
                                         request.Bitmap};
            const CompositionServices alone{
                capture, {m.Width, m.Height}, services.Background, services.threads};
            if ((stretched ? ComposeStretched(one, alone) : ComposeWallpaper(one, alone)) !=
                Composed::Saved)
                return false;
        }
        return file.Finish();
    };
    return services.pictures.SaveBmp(request.Bitmap, canvas, write) ? Composed::Saved
                                                                    : Composed::NotSaved;
}

} // namespace varonel
