#include "compose/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>
#include <xmmintrin.h>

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

// The same taps with Widest cut to the most that any pixel takes: the bound that TapsFor starts
// from is a tap or two wider than any pixel's reach, and every tap is worked through for every
// pixel. Only zero weights go, so every sum comes out as before.
Taps Tightened(Taps taps) {
    const int widest = std::max(1, *std::max_element(taps.Count.begin(), taps.Count.end()));
    if (widest == taps.Widest)
        return taps;
    const auto from = static_cast<std::size_t>(taps.Widest), to = static_cast<std::size_t>(widest);
    for (std::size_t j = 0; j < taps.Count.size(); ++j)
        std::copy_n(taps.Weights.begin() + static_cast<std::ptrdiff_t>(j * from), to,
                    taps.Weights.begin() + static_cast<std::ptrdiff_t>(j * to));
    taps.Weights.resize(taps.Count.size() * to);
    taps.Widest = widest;
    return taps;
}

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
    return Tightened(std::move(taps));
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

struct ScaledDrawing::Work {
    Taps Across;
    Taps Down;
    int FirstColumn = 0; // of the source: the first that any tap reads
    int Columns = 0;     // of the source, from FirstColumn on
    // As many source rows as an output row takes at most, in linear light, blue, green, red of
    // every column packed as the decoder gives them, so that the pass down runs along plain
    // floats.
    std::vector<float> Ring;
    std::size_t RingStride = 0;     // floats a slot, a whole number of the pass down's steps
    std::vector<int> Held;          // the source row in each of the ring's slots, -1 for none
    std::vector<const float*> Rows; // the ring's rows that one output row takes
    // One output row resampled down, still at the source's width, packed as the ring; zeros
    // after it for the zero-weighted taps of the widest reach and a whole Pixel4 read at the
    // last.
    std::vector<float> Down1;
    // The same row resampled across, packed as the canvas has it, with room for a whole Pixel4
    // stored at the last pixel.
    std::vector<float> Across1;
    std::vector<std::uint8_t> Staging;
};

ScaledDrawing::ScaledDrawing(PictureSize source, const ScaledPlacement& placement, Image& canvas)
    : source_(source), canvas_(canvas) {
    left_ = static_cast<int>(std::max<Coord>(0, placement.At.X));
    top_ = static_cast<int>(std::max<Coord>(0, placement.At.Y));
    const Coord right = std::min<Coord>(canvas.Width(), placement.At.X + placement.Width);
    const Coord bottom = std::min<Coord>(canvas.Height(), placement.At.Y + placement.Height);
    if (left_ >= right || top_ >= bottom || source.Width <= 0 || source.Height <= 0)
        return;
    columns_ = static_cast<int>(right - left_);
    rows_ = static_cast<int>(bottom - top_);
    work_ = std::make_unique<Work>();
    Work& w = *work_;
    w.Across = TapsFor(source.Width, placement.Width, left_ - placement.At.X, columns_);
    w.Down = TapsFor(source.Height, placement.Height, top_ - placement.At.Y, rows_);
    w.FirstColumn = w.Across.First.front();
    w.Columns = w.Across.First.back() + w.Across.Count.back() - w.FirstColumn;
    firstRow_ = w.Down.First.front();
    lastRow_ = w.Down.First.back() + w.Down.Count.back() - 1;
    const auto values = 3 * static_cast<std::size_t>(w.Columns);
    const auto ringRows = static_cast<std::size_t>(w.Down.Widest);
    w.RingStride = (values + 31) / 32 * 32;
    w.Ring.assign(ringRows * w.RingStride, 0.0f);
    w.Held.assign(ringRows, -1);
    w.Rows.resize(ringRows);
    w.Down1.assign(
        std::max(w.RingStride, 3 * static_cast<std::size_t>(w.Columns + w.Across.Widest)) + 4,
        0.0f);
    w.Across1.assign(3 * static_cast<std::size_t>(columns_) + 4, 0.0f);
    w.Staging.resize(Image::StrideOf(source.Width) * static_cast<std::size_t>(StagedRows));
}

ScaledDrawing::~ScaledDrawing() = default;

int ScaledDrawing::Place(int y, int count, std::uint8_t** rows) {
    const int placed = std::min(count, StagedRows);
    const std::size_t stride = Image::StrideOf(source_.Width);
    for (int i = 0; i < placed; ++i)
        rows[i] = work_->Staging.data() + stride * static_cast<std::size_t>(i);
    staged_ = y;
    return placed;
}

bool ScaledDrawing::Filled(int y, int count) {
    const std::size_t stride = Image::StrideOf(source_.Width);
    for (int i = 0; i < count; ++i)
        TakeRow(firstRow_ + y + i,
                work_->Staging.data() + stride * static_cast<std::size_t>(y + i - staged_));
    return true;
}

void ScaledDrawing::TakeRow(int y, const std::uint8_t* row) {
    if (!work_ || y < firstRow_ || y > lastRow_)
        return;
    Work& w = *work_;
    const Light& light = Lights();
    // The row in linear light, into its slot of the ring.
    const std::size_t slot = static_cast<std::size_t>(y) % w.Held.size();
    float* linear = &w.Ring[slot * w.RingStride];
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(w.FirstColumn);
    const auto values = 3 * static_cast<std::size_t>(w.Columns);
    for (std::size_t k = 0; k < values; ++k)
        linear[k] = light.Linear[p[k]];
    w.Held[slot] = y;
    // Every output row whose last tap this row is can now be made.
    while (done_ < rows_) {
        const auto d = static_cast<std::size_t>(done_);
        if (w.Down.First[d] + w.Down.Count[d] - 1 > y)
            break;
        MakeRow(done_);
        ++done_;
    }
}

namespace {

using Pixel4 = float __attribute__((vector_size(16)));
using Index4 = int __attribute__((vector_size(16)));

Pixel4 Load(const float* from) {
    Pixel4 value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

void Store(float* to, Pixel4 value) {
    std::memcpy(to, &value, sizeof value);
}

// No light is darker than black or brighter than white: what Lanczos's negative lobes overshoot
// is clipped. maxps and minps in one instruction each, the same as comparing and choosing for
// any sum there can be (no NaN).
Pixel4 Clipped(Pixel4 value, Pixel4 high) {
    return _mm_min_ps(_mm_max_ps(value, Pixel4{0, 0, 0, 0}), high);
}

// `values` floats of `taps` rows, each weighted and summed, clipped to black and white.
void ResampleDown(const float* const* rows, const float* weights, std::size_t taps,
                  std::size_t values, float* out) {
    const Pixel4 white{1, 1, 1, 1};
    std::size_t k = 0;
    // Thirty-two values at once, eight sums of four: the weight is taken once for all of them.
    for (; k + 32 <= values; k += 32) {
        std::array<Pixel4, 8> a{};
        for (std::size_t i = 0; i < taps; ++i) {
            const float weight = weights[i];
            const float* r = rows[i] + k;
            for (std::size_t n = 0; n < a.size(); ++n)
                a[n] += weight * Load(r + 4 * n);
        }
        for (std::size_t n = 0; n < a.size(); ++n)
            Store(out + k + 4 * n, Clipped(a[n], white));
    }
    // The rest four at a time, reading the slots' padding.
    for (; k < values; k += 4) {
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < taps; ++i)
            a0 += weights[i] * Load(rows[i] + k);
        Store(out + k, Clipped(a0, white));
    }
}

} // namespace

void ScaledDrawing::MakeRow(int y) {
    Work& w = *work_;
    const Light& light = Lights();
    // Down first: the first pass's light is clipped to black and white before the pass across
    // takes it, as no light can be negative.
    const auto yy = static_cast<std::size_t>(y);
    const int firstRow = w.Down.First[yy];
    const auto taps = static_cast<std::size_t>(w.Down.Count[yy]);
    for (std::size_t i = 0; i < taps; ++i)
        w.Rows[i] =
            &w.Ring[(static_cast<std::size_t>(firstRow) + i) % w.Held.size() * w.RingStride];
    ResampleDown(w.Rows.data(), &w.Down.Weights[yy * static_cast<std::size_t>(w.Down.Widest)], taps,
                 3 * static_cast<std::size_t>(w.Columns), w.Down1.data());

    // Then across: each pixel's four floats are its blue, green, red and the next pixel's
    // blue, which is summed along and never used.
    float* resampled = w.Across1.data();
    // Each pixel's unused lane lands on the next pixel's blue, written over by that pixel next.
    const auto put = [resampled](std::size_t j, Pixel4 value) { Store(resampled + 3 * j, value); };
    const auto widest = static_cast<std::size_t>(w.Across.Widest);
    const auto columns = static_cast<std::size_t>(columns_);
    const auto source = [&w](std::size_t j) {
        return &w.Down1[3 * static_cast<std::size_t>(w.Across.First[j] - w.FirstColumn)];
    };
    const auto weightsOf = [&w, widest](std::size_t j) { return &w.Across.Weights[j * widest]; };
    std::size_t j = 0;
    // Four pixels at once, each its own sum: the additions do not wait on one another.
    for (; j + 4 <= columns; j += 4) {
        const float *s0 = source(j), *s1 = source(j + 1), *s2 = source(j + 2), *s3 = source(j + 3);
        const float *w0 = weightsOf(j), *w1 = weightsOf(j + 1), *w2 = weightsOf(j + 2),
                    *w3 = weightsOf(j + 3);
        Pixel4 a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
        for (std::size_t i = 0; i < widest; ++i) {
            a0 += w0[i] * Load(s0 + 3 * i);
            a1 += w1[i] * Load(s1 + 3 * i);
            a2 += w2[i] * Load(s2 + 3 * i);
            a3 += w3[i] * Load(s3 + 3 * i);
        }
        put(j, a0);
        put(j + 1, a1);
        put(j + 2, a2);
        put(j + 3, a3);
    }
    for (; j < columns; ++j) {
        const float* s0 = source(j);
        const float* w0 = weightsOf(j);
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < widest; ++i)
            a0 += w0[i] * Load(s0 + 3 * i);
        put(j, a0);
    }

    std::uint8_t* out = canvas_.Row(top_ + y) + 3 * static_cast<std::size_t>(left_);
    const Pixel4 scale{LinearSteps, LinearSteps, LinearSteps, LinearSteps};
    const Pixel4 half{0.5f, 0.5f, 0.5f, 0.5f};
    const std::size_t values = 3 * columns;
    // Four values of the canvas row at a time, whichever colours they are, the last of them
    // reading the row's padding and writing only what belongs to the row.
    for (std::size_t k = 0; k < values; k += 4) {
        const auto index =
            __builtin_convertvector(Clipped(Load(resampled + k) * scale + half, scale), Index4);
        std::uint8_t encoded[4];
        for (int c = 0; c < 4; ++c)
            encoded[c] = light.Encoded[static_cast<std::size_t>(index[c])];
        std::memcpy(out + k, encoded, std::min<std::size_t>(4, values - k));
    }
}

} // namespace varonel
