#include "compose/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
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
    std::uint8_t Encode(float linear) const {
        const float at = linear * LinearSteps + 0.5f;
        // Lanczos's negative lobes overshoot; what lies beyond black or white is clipped.
        if (!(at > 0))
            return Encoded[0];
        if (at >= LinearSteps)
            return Encoded[LinearSteps];
        return Encoded[static_cast<std::size_t>(at)];
    }
};

const Light& Lights() {
    static const Light light;
    return light;
}

// One source row resampled across: the visible columns, three linear channels each.
void ResampleRow(const std::uint8_t* row, const Taps& across, const Light& light, float* out) {
    const auto columns = static_cast<int>(across.First.size());
    for (int j = 0; j < columns; ++j) {
        const std::uint8_t* p =
            row + 3 * static_cast<std::size_t>(across.First[static_cast<std::size_t>(j)]);
        const float* w =
            &across.Weights[static_cast<std::size_t>(j) * static_cast<std::size_t>(across.Widest)];
        float b = 0, g = 0, r = 0;
        const int count = across.Count[static_cast<std::size_t>(j)];
        for (int i = 0; i < count; ++i, p += 3) {
            b += w[i] * light.Linear[p[0]];
            g += w[i] * light.Linear[p[1]];
            r += w[i] * light.Linear[p[2]];
        }
        out[3 * j] = b;
        out[3 * j + 1] = g;
        out[3 * j + 2] = r;
    }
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

void DrawScaled(const Image& source, const ScaledPlacement& placement, Image& canvas) {
    // The canvas's columns and rows that the scaled picture covers.
    const Coord left = std::max<Coord>(0, placement.At.X);
    const Coord right = std::min<Coord>(canvas.Width(), placement.At.X + placement.Width);
    const Coord top = std::max<Coord>(0, placement.At.Y);
    const Coord bottom = std::min<Coord>(canvas.Height(), placement.At.Y + placement.Height);
    if (left >= right || top >= bottom)
        return;
    const auto columns = static_cast<int>(right - left);
    const auto rows = static_cast<int>(bottom - top);
    const Taps across = TapsFor(source.Width(), placement.Width, left - placement.At.X, columns);
    const Taps down = TapsFor(source.Height(), placement.Height, top - placement.At.Y, rows);
    const Light& light = Lights();

    // Source rows resampled across, kept in a ring as long as an output row still needs them:
    // the output rows' taps move down the source, so a ring of the widest tap count holds every
    // row that one output row takes.
    const auto ringRows = static_cast<std::size_t>(down.Widest);
    const std::size_t rowFloats = 3 * static_cast<std::size_t>(columns);
    std::vector<float> ring(ringRows * rowFloats);
    std::vector<int> held(ringRows, -1);
    std::vector<float> sum(rowFloats);
    for (int y = 0; y < rows; ++y) {
        const int first = down.First[static_cast<std::size_t>(y)];
        const int count = down.Count[static_cast<std::size_t>(y)];
        const float* w =
            &down.Weights[static_cast<std::size_t>(y) * static_cast<std::size_t>(down.Widest)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int i = 0; i < count; ++i) {
            const int sourceRow = first + i;
            const std::size_t slot = static_cast<std::size_t>(sourceRow) % ringRows;
            float* resampled = &ring[slot * rowFloats];
            if (held[slot] != sourceRow) {
                ResampleRow(source.Row(sourceRow), across, light, resampled);
                held[slot] = sourceRow;
            }
            const float weight = w[i];
            for (std::size_t k = 0; k < rowFloats; ++k)
                sum[k] += weight * resampled[k];
        }
        std::uint8_t* out =
            canvas.Row(static_cast<int>(top) + y) + 3 * static_cast<std::size_t>(left);
        for (std::size_t k = 0; k < rowFloats; ++k)
            out[k] = light.Encode(sum[k]);
    }
}

} // namespace varonel
