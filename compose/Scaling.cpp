#include "compose/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace varonel {
namespace {

constexpr double Lobes = 3.0;

double Sinc(double x) {
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Lanczos(double x) {
    return std::abs(x) < Lobes ? Sinc(x) * Sinc(x / Lobes) : 0.0;
}

// The source taps of each output pixel along one axis: output pixel j (of `scaled` across the
// whole picture) takes Count[j] weights from source pixel First[j] on.
struct Taps {
    std::vector<int> First;
    std::vector<int> Count;
    int Widest = 0;
    std::vector<float> Weights; // Widest a pixel, the unused ones zero
};

// The output pixels [from, from + count) of `scaled` across the whole picture, from `source`
// pixels. Pixel centres map onto each other: output j's centre lies at (j + 0.5) * source /
// scaled in the source.
Taps TapsFor(int source, std::int64_t scaled, std::int64_t from, int count) {
    const double factor = static_cast<double>(source) / static_cast<double>(scaled);
    const double widen = std::max(1.0, factor);
    const double support = Lobes * widen;
    Taps taps;
    taps.Widest = static_cast<int>(std::ceil(support) * 2) + 1;
    taps.First.resize(static_cast<std::size_t>(count));
    taps.Count.resize(static_cast<std::size_t>(count));
    taps.Weights.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(taps.Widest),
                        0.0f);
    for (int j = 0; j < count; ++j) {
        const double centre = (static_cast<double>(from + j) + 0.5) * factor - 0.5;
        int first = static_cast<int>(std::floor(centre - support)) + 1;
        int last = static_cast<int>(std::ceil(centre + support)) - 1;
        first = std::max(first, 0);
        last = std::min(last, source - 1);
        last = std::min(last, first + taps.Widest - 1);
        float* w =
            &taps.Weights[static_cast<std::size_t>(j) * static_cast<std::size_t>(taps.Widest)];
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double weight = Lanczos((i - centre) / widen);
            w[i - first] = static_cast<float>(weight);
            sum += weight;
        }
        // Taps beside the picture are left out; the others are weighted up to a whole.
        if (sum != 0)
            for (int i = 0; i <= last - first; ++i)
                w[i] = static_cast<float>(w[i] / sum);
        taps.First[static_cast<std::size_t>(j)] = first;
        taps.Count[static_cast<std::size_t>(j)] = last - first + 1;
    }
    return taps;
}

double ToLinear(double s) {
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double ToSrgb(double l) {
    return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

// Linear light in steps fine enough that every byte comes back as itself after a trip there and
// back (the darkest steps are about 20 of these apart).
constexpr int LinearSteps = 65535;

struct Light {
    std::array<float, 256> Linear{};
    std::vector<std::uint8_t> Encoded;
    Light() : Encoded(LinearSteps + 1) {
        for (int i = 0; i < 256; ++i)
            Linear[static_cast<std::size_t>(i)] = static_cast<float>(ToLinear(i / 255.0));
        for (int i = 0; i <= LinearSteps; ++i)
            Encoded[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(ToSrgb(i / double{LinearSteps}) * 255));
    }
};

const Light& Lights() {
    static const Light light;
    return light;
}

std::optional<int> Rounded(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t value =
        std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator));
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<ScaledPlacement> PlaceScaled(ScaleTo mode, int screenWidth, int screenHeight,
                                           int pictureWidth, int pictureHeight, Position point) {
    if (screenWidth <= 0 || screenHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return std::nullopt;
    const std::int64_t W = screenWidth, H = screenHeight, w = pictureWidth, h = pictureHeight;
    // W / w >= H / h: the width decides when covering, the height when fitting.
    const bool widthRatioLarger = W * h >= H * w;
    const bool byWidth = (mode == ScaleTo::Cover) == widthRatioLarger;
    ScaledPlacement placement;
    if (byWidth) {
        const auto height = Rounded(h * W, w);
        if (!height)
            return std::nullopt;
        placement.Width = screenWidth;
        placement.Height = *height;
    } else {
        const auto width = Rounded(w * H, h);
        if (!width)
            return std::nullopt;
        placement.Width = *width;
        placement.Height = screenHeight;
    }
    placement.At =
        PositionOffsets(point, screenWidth, screenHeight, placement.Width, placement.Height);
    return placement;
}

// One vertical stripe of the canvas, drawn on its own: its taps across, the source row it is
// working on in linear light, and the ring of source rows resampled across that its output rows
// still need. Stripes share nothing but the source rows they read and the canvas rows they
// write different columns of.
struct ScaledDrawing::Stripe {
    int Left = 0; // canvas columns
    int Columns = 0;
    int Done = 0; // canvas rows made
    Taps Across;
    int FirstColumn = 0; // of the source: the first that any tap reads
    int SourceColumns = 0;
    std::vector<Pixel4> Linear;
    std::vector<Pixel4> Ring;        // as many rows as an output row takes at most
    std::vector<int> Held;           // the source row in each of the ring's slots, -1 for none
    std::vector<const Pixel4*> Rows; // the ring's rows that one output row takes
};

// The decoder's rows, gathered in batches that the stripes' threads filter while the decoder
// goes on: decoding and filtering run at once, and the stripes side by side. Batch n lives in
// slot n mod Batches until every stripe has taken it.
struct ScaledDrawing::Batch {
    int First = 0; // the source row of its first place
    int Count = 0;
    int Pending = 0; // stripes still to take it
    std::vector<std::uint8_t> Bytes;
};
struct ScaledDrawing::Pipeline {
    static constexpr std::size_t Batches = 4;
    std::vector<ScaledDrawing::Batch> Slots{Batches};
    std::size_t Produced = 0; // batches handed on
    bool Filling = false;     // the decoder is filling batch Produced
    std::mutex Lock;
    std::condition_variable Changed;
    bool Ended = false;
    std::vector<std::thread> Workers;
    bool Inline = false; // no thread could be started: the rows are filtered as they come
};

struct ScaledDrawing::Work {
    Taps Down;
    std::vector<Stripe> Stripes;
    Pipeline Decoded;
};

namespace {

// As many stripes as there are processors to spare, up to four, each at least 256 columns wide.
int StripesFor(int columns) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const int wanted = static_cast<int>(std::min(4u, processors));
    return std::max(1, std::min(wanted, columns / 256));
}

} // namespace

ScaledDrawing::ScaledDrawing(PictureSize source, const ScaledPlacement& placement, Image& canvas)
    : source_(source), canvas_(canvas) {
    const int left = static_cast<int>(std::max<Coord>(0, placement.At.X));
    top_ = static_cast<int>(std::max<Coord>(0, placement.At.Y));
    const Coord right = std::min<Coord>(canvas.Width(), placement.At.X + placement.Width);
    const Coord bottom = std::min<Coord>(canvas.Height(), placement.At.Y + placement.Height);
    if (left >= right || top_ >= bottom || source.Width <= 0 || source.Height <= 0)
        return;
    const auto columns = static_cast<int>(right - left);
    rows_ = static_cast<int>(bottom - top_);
    work_ = std::make_unique<Work>();
    Work& w = *work_;
    w.Down = TapsFor(source.Height, placement.Height, top_ - placement.At.Y, rows_);
    firstRow_ = w.Down.First.front();
    lastRow_ = w.Down.First.back() + w.Down.Count.back() - 1;
    const int stripes = StripesFor(columns);
    const auto ringRows = static_cast<std::size_t>(w.Down.Widest);
    w.Stripes.resize(static_cast<std::size_t>(stripes));
    for (int k = 0; k < stripes; ++k) {
        Stripe& stripe = w.Stripes[static_cast<std::size_t>(k)];
        stripe.Left = left + columns * k / stripes;
        stripe.Columns = left + columns * (k + 1) / stripes - stripe.Left;
        stripe.Across =
            TapsFor(source.Width, placement.Width, stripe.Left - placement.At.X, stripe.Columns);
        stripe.FirstColumn = stripe.Across.First.front();
        stripe.SourceColumns =
            stripe.Across.First.back() + stripe.Across.Count.back() - stripe.FirstColumn;
        // Room past the last column for the zero-weighted taps of the widest reach: every
        // output pixel runs over the same number of taps, four pixels at once.
        stripe.Linear.assign(static_cast<std::size_t>(stripe.SourceColumns + stripe.Across.Widest),
                             Pixel4{0, 0, 0, 0});
        stripe.Ring.resize(ringRows * static_cast<std::size_t>(stripe.Columns));
        stripe.Held.assign(ringRows, -1);
        stripe.Rows.resize(ringRows);
    }
    for (Batch& batch : w.Decoded.Slots)
        batch.Bytes.resize(Image::StrideOf(source.Width) * static_cast<std::size_t>(StagedRows));
}

ScaledDrawing::~ScaledDrawing() {
    Finish();
}

void ScaledDrawing::TakeRow(int y, const std::uint8_t* row) {
    if (!work_)
        return;
    for (Stripe& stripe : work_->Stripes)
        TakeRow(stripe, y, row);
}

void ScaledDrawing::FilterBatches(std::size_t k) {
    Pipeline& p = work_->Decoded;
    Stripe& stripe = work_->Stripes[k];
    const std::size_t stride = Image::StrideOf(source_.Width);
    std::unique_lock lock(p.Lock);
    for (std::size_t next = 0;; ++next) {
        p.Changed.wait(lock, [&p, next] { return p.Produced > next || p.Ended; });
        if (p.Produced <= next)
            return; // ended, and every batch handed on is drawn
        Batch& batch = p.Slots[next % Pipeline::Batches];
        lock.unlock();
        for (int i = 0; i < batch.Count; ++i)
            TakeRow(stripe, batch.First + i,
                    batch.Bytes.data() + stride * static_cast<std::size_t>(i));
        lock.lock();
        if (--batch.Pending == 0)
            p.Changed.notify_all();
    }
}

int ScaledDrawing::Place(int y, int count, std::uint8_t** rows) {
    Pipeline& p = work_->Decoded;
    Batch& batch = p.Slots[p.Produced % Pipeline::Batches];
    if (!p.Filling) {
        if (p.Workers.empty() && !p.Inline) {
            try {
                for (std::size_t k = 0; k < work_->Stripes.size(); ++k)
                    p.Workers.emplace_back([this, k] { FilterBatches(k); });
            } catch (const std::system_error&) {
                // The threads that started end with the first batch; the rest is drawn here.
                Finish();
                p.Inline = true;
            }
        }
        std::unique_lock lock(p.Lock);
        p.Changed.wait(lock, [&batch] { return batch.Pending == 0; });
        batch.First = firstRow_ + y;
        batch.Count = 0;
        p.Filling = true;
    }
    // The decoder's rows come in order; a batch gathers them until it is full.
    const int placed = std::min(count, StagedRows - batch.Count);
    const std::size_t stride = Image::StrideOf(source_.Width);
    for (int i = 0; i < placed; ++i)
        rows[i] = batch.Bytes.data() + stride * static_cast<std::size_t>(batch.Count + i);
    return placed;
}

bool ScaledDrawing::Filled(int, int count) {
    Pipeline& p = work_->Decoded;
    Batch& batch = p.Slots[p.Produced % Pipeline::Batches];
    batch.Count += count;
    if (batch.Count == StagedRows)
        HandOn();
    return true;
}

void ScaledDrawing::HandOn() {
    Pipeline& p = work_->Decoded;
    Batch& batch = p.Slots[p.Produced % Pipeline::Batches];
    p.Filling = false;
    if (p.Inline) {
        TakeRows(batch);
        ++p.Produced;
        return;
    }
    const std::lock_guard lock(p.Lock);
    batch.Pending = static_cast<int>(p.Workers.size());
    ++p.Produced;
    p.Changed.notify_all();
}

void ScaledDrawing::TakeRows(const Batch& batch) {
    const std::size_t stride = Image::StrideOf(source_.Width);
    for (int i = 0; i < batch.Count; ++i)
        TakeRow(batch.First + i, batch.Bytes.data() + stride * static_cast<std::size_t>(i));
}

bool ScaledDrawing::Finish() {
    if (!work_)
        return true;
    Pipeline& p = work_->Decoded;
    if (p.Filling && !p.Workers.empty())
        HandOn(); // the last rows, fewer than a batch
    if (!p.Workers.empty()) {
        {
            const std::lock_guard lock(p.Lock);
            p.Ended = true;
            p.Changed.notify_all();
        }
        for (std::thread& worker : p.Workers)
            worker.join();
        p.Workers.clear();
        p.Ended = false;
    }
    if (p.Filling) // drawn inline
        HandOn();
    for (const Stripe& stripe : work_->Stripes)
        if (stripe.Done != rows_)
            return false;
    return true;
}

void ScaledDrawing::TakeRow(Stripe& stripe, int y, const std::uint8_t* row) {
    if (y < firstRow_ || y > lastRow_)
        return;
    const Light& light = Lights();
    // The row in linear light, then resampled across into its slot of the ring.
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(stripe.FirstColumn);
    for (std::size_t x = 0; x < static_cast<std::size_t>(stripe.SourceColumns); ++x, p += 3)
        stripe.Linear[x] = Pixel4{light.Linear[p[0]], light.Linear[p[1]], light.Linear[p[2]], 0};
    const std::size_t slot = static_cast<std::size_t>(y) % stripe.Held.size();
    Pixel4* resampled = &stripe.Ring[slot * static_cast<std::size_t>(stripe.Columns)];
    const auto widest = static_cast<std::size_t>(stripe.Across.Widest);
    const auto columns = static_cast<std::size_t>(stripe.Columns);
    const auto source = [&stripe](std::size_t j) {
        return &stripe
                    .Linear[static_cast<std::size_t>(stripe.Across.First[j] - stripe.FirstColumn)];
    };
    const auto weightsOf = [&stripe, widest](std::size_t j) {
        return &stripe.Across.Weights[j * widest];
    };
    std::size_t j = 0;
    // Four pixels at once, each its own sum: the additions do not wait on one another.
    for (; j + 4 <= columns; j += 4) {
        const Pixel4 *s0 = source(j), *s1 = source(j + 1), *s2 = source(j + 2), *s3 = source(j + 3);
        const float *w0 = weightsOf(j), *w1 = weightsOf(j + 1), *w2 = weightsOf(j + 2),
                    *w3 = weightsOf(j + 3);
        Pixel4 a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
        for (std::size_t i = 0; i < widest; ++i) {
            a0 += w0[i] * s0[i];
            a1 += w1[i] * s1[i];
            a2 += w2[i] * s2[i];
            a3 += w3[i] * s3[i];
        }
        resampled[j] = a0;
        resampled[j + 1] = a1;
        resampled[j + 2] = a2;
        resampled[j + 3] = a3;
    }
    for (; j < columns; ++j) {
        const Pixel4* s0 = source(j);
        const float* w0 = weightsOf(j);
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < widest; ++i)
            a0 += w0[i] * s0[i];
        resampled[j] = a0;
    }
    stripe.Held[slot] = y;
    // Every output row whose last tap this row is can now be made.
    const Taps& down = work_->Down;
    while (stripe.Done < rows_) {
        const auto d = static_cast<std::size_t>(stripe.Done);
        if (down.First[d] + down.Count[d] - 1 > y)
            break;
        MakeRow(stripe, stripe.Done);
        ++stripe.Done;
    }
}

void ScaledDrawing::MakeRow(Stripe& stripe, int y) {
    const Taps& down = work_->Down;
    const Light& light = Lights();
    const auto yy = static_cast<std::size_t>(y);
    const int first = down.First[yy];
    const auto taps = static_cast<std::size_t>(down.Count[yy]);
    const float* weights = &down.Weights[yy * static_cast<std::size_t>(down.Widest)];
    const auto columns = static_cast<std::size_t>(stripe.Columns);
    for (std::size_t i = 0; i < taps; ++i)
        stripe.Rows[i] =
            &stripe.Ring[(static_cast<std::size_t>(first) + i) % stripe.Held.size() * columns];
    std::uint8_t* out = canvas_.Row(top_ + y) + 3 * static_cast<std::size_t>(stripe.Left);
    const Pixel4 scale{LinearSteps, LinearSteps, LinearSteps, LinearSteps};
    const Pixel4 half{0.5f, 0.5f, 0.5f, 0.5f};
    const Pixel4 low{0, 0, 0, 0};
    const auto encode = [&](Pixel4 sum, std::uint8_t* to) {
        // Lanczos's negative lobes overshoot: what lies beyond black or white is clipped.
        Pixel4 at = sum * scale + half;
        at = at < low ? low : at;
        at = at > scale ? scale : at;
        const auto index = __builtin_convertvector(at, Index4);
        to[0] = light.Encoded[static_cast<std::size_t>(index[0])];
        to[1] = light.Encoded[static_cast<std::size_t>(index[1])];
        to[2] = light.Encoded[static_cast<std::size_t>(index[2])];
    };
    std::size_t k = 0;
    for (; k + 4 <= columns; k += 4, out += 12) {
        Pixel4 a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
        for (std::size_t i = 0; i < taps; ++i) {
            const float weight = weights[i];
            const Pixel4* r = stripe.Rows[i] + k;
            a0 += weight * r[0];
            a1 += weight * r[1];
            a2 += weight * r[2];
            a3 += weight * r[3];
        }
        encode(a0, out);
        encode(a1, out + 3);
        encode(a2, out + 6);
        encode(a3, out + 9);
    }
    for (; k < columns; ++k, out += 3) {
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < taps; ++i)
            a0 += weights[i] * stripe.Rows[i][k];
        encode(a0, out);
    }
}

} // namespace varonel
