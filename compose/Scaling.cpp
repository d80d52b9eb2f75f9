#include "compose/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

// The kernels that run on eight floats are compiled for AVX2 alone, and only called where the
// processor has it; what they inline is compiled with them.
#define VARONEL_WIDE __attribute__((target("avx2")))
#define VARONEL_INLINE inline __attribute__((always_inline))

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

// The weights as the pass across takes them (AcrossJob): eight pixels' at a time, tap by tap;
// the group of the last pixels filled up with zeros. The taps' own weights are let go of.
std::vector<float> Grouped(Taps& taps) {
    constexpr std::size_t Group = 8;
    const auto widest = static_cast<std::size_t>(taps.Widest);
    const std::size_t pixels = taps.Count.size();
    std::vector<float> grouped((pixels + Group - 1) / Group * Group * widest, 0.0f);
    for (std::size_t j = 0; j < pixels; ++j)
        for (std::size_t i = 0; i < widest; ++i)
            grouped[(j / Group * widest + i) * Group + j % Group] = taps.Weights[j * widest + i];
    std::vector<float>().swap(taps.Weights);
    return grouped;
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

// The decoded rows held between the two threads, and how far short of what it needs a thread
// waits: half of them, so that the other thread gets on that far before it is woken, and
// neither waits again for a while.
constexpr int HandedRows = 32;
constexpr int Ahead = HandedRows / 2;
// A count that needs no more waiting for: the work ended. Far enough below the largest, so that
// a few rows more still fit.
constexpr std::int64_t Ended = std::numeric_limits<std::int64_t>::max() / 2;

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
    std::size_t RingRows = 0;       // source row y goes to slot y % RingRows
    std::vector<const float*> Rows; // the ring's rows that one output row takes
    // One output row resampled down, still at the source's width, packed as the ring; zeros
    // after it for the zero-weighted taps of the widest reach and a whole Pixel4 read at the
    // last.
    std::vector<float> Down1;
    // The same row resampled across, packed as the canvas has it, with room for a whole Pixel4
    // stored at the last pixel.
    std::vector<float> Across1;
    std::vector<int> AcrossFirst;     // Across.First, counted from FirstColumn
    std::vector<float> AcrossWeights; // Across.Weights grouped as AcrossJob takes them
    std::vector<std::uint8_t> Staging;
    // With a second thread: the decoded rows handed to it, source row FirstRow() + i in slot
    // i % HandedRows; the rows decoded into them (raised by the decoding thread) and the rows
    // taken out of them into linear light (raised by the filtering thread), from FirstRow() on.
    std::vector<std::uint8_t> Handed;
    std::unique_ptr<Progress> Decoded;
    std::unique_ptr<Progress> Taken;
    std::int64_t TakenSeen = 0; // by the decoding thread
    // Set once the decoding thread hands on no more, short of every row: how many it handed.
    std::atomic<std::int64_t> Given = -1;
    std::thread Filter;
};

ScaledDrawing::ScaledDrawing(PictureSize source, const ScaledPlacement& placement,
                             CanvasRows& canvas, Threads* threads)
    : source_(source), canvas_(canvas) {
    left_ = static_cast<int>(std::max<Coord>(0, placement.At.X));
    top_ = static_cast<int>(std::max<Coord>(0, placement.At.Y));
    const Coord right = std::min<Coord>(canvas.Size().Width, placement.At.X + placement.Width);
    const Coord bottom = std::min<Coord>(canvas.Size().Height, placement.At.Y + placement.Height);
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
    const bool shared = threads && std::thread::hardware_concurrency() > 1;
    w.RingRows = static_cast<std::size_t>(w.Down.Widest);
    w.RingStride = (values + 31) / 32 * 32;
    w.Ring.assign(w.RingRows * w.RingStride, 0.0f);
    w.Rows.resize(static_cast<std::size_t>(w.Down.Widest));
    w.Down1.assign(
        std::max(w.RingStride, 3 * static_cast<std::size_t>(w.Columns + w.Across.Widest)) + 4,
        0.0f);
    w.AcrossWeights = Grouped(w.Across);
    w.AcrossFirst.resize(w.Across.First.size());
    for (std::size_t j = 0; j < w.AcrossFirst.size(); ++j)
        w.AcrossFirst[j] = w.Across.First[j] - w.FirstColumn;
    w.Across1.assign(3 * static_cast<std::size_t>(columns_) + 4, 0.0f);
    w.Staging.resize(Image::StrideOf(source.Width) * static_cast<std::size_t>(StagedRows));
    if (shared)
        StartFiltering(*threads);
}

ScaledDrawing::~ScaledDrawing() {
    EndFiltering();
}

void ScaledDrawing::StartFiltering(Threads& threads) {
    Work& w = *work_;
    w.Decoded = threads.NewProgress();
    w.Taken = threads.NewProgress();
    if (w.Decoded && w.Taken) {
        w.Handed.resize(Image::StrideOf(source_.Width) * HandedRows);
        try {
            w.Filter = std::thread([this] { FilterRows(); });
            return;
        } catch (const std::system_error&) {
        }
    }
    // No thread to be had: the rows are filtered as they come.
    std::vector<std::uint8_t>().swap(w.Handed);
    w.Decoded.reset();
    w.Taken.reset();
}

std::uint8_t* ScaledDrawing::HandedRow(std::int64_t i) {
    return work_->Handed.data() +
           Image::StrideOf(source_.Width) * static_cast<std::size_t>(i % HandedRows);
}

// On the filtering thread: each decoded row as soon as it is handed on, as the decoding thread
// takes it when it filters alone.
void ScaledDrawing::FilterRows() {
    Work& w = *work_;
    const std::int64_t all = lastRow_ - firstRow_ + 1;
    std::int64_t decoded = 0;
    for (std::int64_t i = 0; i < all && !stopped_; ++i) {
        if (decoded <= i) {
            decoded = w.Decoded->WaitFor(std::min(all, i + 1 + Ahead));
            // The rows that came are drawn, as on one thread.
            if (const std::int64_t given = w.Given; given >= 0)
                decoded = given;
            if (decoded <= i)
                break;
        }
        TakeLinear(firstRow_ + static_cast<int>(i), HandedRow(i));
        w.Taken->Raise(i + 1); // its slot is free
        MakeRows(firstRow_ + static_cast<int>(i));
    }
    // Done, or stopped: the decoding thread waits for no slot any more.
    w.Taken->Raise(Ended);
}

// The decoding thread's end of the sharing: once no more rows come, the filtering thread is
// told so (unless it has every row it needs) and waited for.
void ScaledDrawing::EndFiltering() {
    if (!work_ || !work_->Filter.joinable())
        return;
    Work& w = *work_;
    if (decoded_ < lastRow_ - firstRow_ + 1) {
        w.Given = decoded_;
        w.Decoded->Raise(Ended);
    }
    w.Filter.join();
}

bool ScaledDrawing::Complete() {
    EndFiltering();
    return done_ == rows_ && !stopped_;
}

bool ScaledDrawing::MakeNextRow() {
    std::uint8_t* out = canvas_.Row(top_ + done_);
    if (!out) {
        stopped_ = true;
        return false;
    }
    MakeRow(done_, out + 3 * static_cast<std::size_t>(left_));
    ++done_;
    return true;
}

int ScaledDrawing::Place(int y, int count, std::uint8_t** rows) {
    Work& w = *work_;
    const std::size_t stride = Image::StrideOf(source_.Width);
    staged_ = y;
    int placed = std::min(count, StagedRows);
    std::uint8_t* const staging = w.Staging.data();
    if (w.Filter.joinable()) {
        // Straight into the slots handed on, once the filtering thread has taken what they held.
        const std::int64_t free = y + 1 - HandedRows;
        if (w.TakenSeen < free)
            w.TakenSeen = w.Taken->WaitFor(free + Ahead); // rows before y are all decoded
        if (!stopped_) {
            placed = static_cast<int>(std::min<std::int64_t>(count, w.TakenSeen + HandedRows - y));
            for (int i = 0; i < placed; ++i)
                rows[i] = HandedRow(y + i);
            return placed;
        }
    }
    for (int i = 0; i < placed; ++i)
        rows[i] = staging + stride * static_cast<std::size_t>(i);
    return placed;
}

bool ScaledDrawing::Filled(int y, int count) {
    if (stopped_)
        return false;
    if (work_->Filter.joinable()) {
        decoded_ = y + count;
        work_->Decoded->Raise(decoded_);
        return true;
    }
    const std::size_t stride = Image::StrideOf(source_.Width);
    for (int i = 0; i < count; ++i)
        TakeRow(firstRow_ + y + i,
                work_->Staging.data() + stride * static_cast<std::size_t>(y + i - staged_));
    return !stopped_;
}

namespace {

bool& WideKernels() {
    static bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// The passes' kernels are written once for a vector of four floats, which every x86-64 has
// (SSE2), and once more for eight (AVX2), chosen once by what the processor says it has. Both add
// the same products in the same order, each rounded (no fused multiply-add), so they give the
// same pixels.
using Pixel4 = float __attribute__((vector_size(16)));
using Index4 = int __attribute__((vector_size(16)));
using Pixel8 = float __attribute__((vector_size(32)));

template <class V>
VARONEL_INLINE V Load(const float* from) {
    V value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <class V>
VARONEL_INLINE void Store(float* to, V value) {
    std::memcpy(to, &value, sizeof value);
}

// The light of a byte of sRGB, s = byte / 255: s / 12.92 along the curve's straight foot (the
// bytes up to 10), ((s + 0.055) / 1.055)^2.4 above it, there as a polynomial of the sixth degree
// (fitted to the bytes 11 to 255, off by less than 6e-6, a third of the finest step the encoding
// tells apart), worked out for a vector of bytes at once instead of looked up one by one.
constexpr float Curve[] = {0.0009145684889517725f, 0.03313932940363884f,  0.5114434957504272f,
                           0.7170397043228149f,    -0.43463313579559326f, 0.22675983607769012f,
                           -0.054669156670570374f};
constexpr float Foot = static_cast<float>(1 / 12.92);
constexpr float OfByte = static_cast<float>(1 / 255.0);
constexpr float LastOnFoot = 10;

// Turns a vector of bytes, as floats, into their light in place (taken by reference, so that
// the eight-float kernels can use it without a wide vector passing through a call).
template <class V>
VARONEL_INLINE void ToLight(V& byte) {
    const V s = byte * OfByte;
    V curve = s * Curve[6] + Curve[5];
    for (int k = 4; k >= 0; --k)
        curve = curve * s + Curve[k];
    byte = byte <= LastOnFoot ? s * Foot : curve;
}

VARONEL_INLINE Pixel4 LightOf(Pixel4 byte) {
    ToLight(byte);
    return byte;
}

// The bytes' light, sixteen at a time; the last few through a copy padded with zeros.
VARONEL_INLINE Pixel4 FourBytes(__m128i sixteen, int which) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words =
        which < 2 ? _mm_unpacklo_epi8(sixteen, zero) : _mm_unpackhi_epi8(sixteen, zero);
    const __m128i ints =
        which % 2 == 0 ? _mm_unpacklo_epi16(words, zero) : _mm_unpackhi_epi16(words, zero);
    return _mm_cvtepi32_ps(ints);
}

VARONEL_INLINE void Linearize16(const std::uint8_t* bytes, float* out) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    Store(out, LightOf(FourBytes(sixteen, 0)));
    Store(out + 4, LightOf(FourBytes(sixteen, 1)));
    Store(out + 8, LightOf(FourBytes(sixteen, 2)));
    Store(out + 12, LightOf(FourBytes(sixteen, 3)));
}

void Linearize4(const std::uint8_t* bytes, std::size_t count, float* out) {
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16)
        Linearize16(bytes + k, out + k);
    if (k < count) {
        std::uint8_t last[16] = {};
        float light[16];
        std::memcpy(last, bytes + k, count - k);
        Linearize16(last, light);
        std::memcpy(out + k, light, (count - k) * sizeof(float));
    }
}

VARONEL_WIDE VARONEL_INLINE Pixel8 LightOfEight(const std::uint8_t* bytes) {
    Pixel8 light{_mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes))))};
    ToLight(light);
    return light;
}

VARONEL_WIDE VARONEL_INLINE void Linearize16Wide(const std::uint8_t* bytes, float* out) {
    _mm256_storeu_ps(out, LightOfEight(bytes));
    _mm256_storeu_ps(out + 8, LightOfEight(bytes + 8));
}

VARONEL_WIDE void Linearize8(const std::uint8_t* bytes, std::size_t count, float* out) {
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16)
        Linearize16Wide(bytes + k, out + k);
    if (k < count) {
        std::uint8_t last[16] = {};
        float light[16];
        std::memcpy(last, bytes + k, count - k);
        Linearize16Wide(last, light);
        std::memcpy(out + k, light, (count - k) * sizeof(float));
    }
}

} // namespace

void ScaledDrawing::TakeRow(int y, const std::uint8_t* row) {
    if (!work_ || stopped_ || y < firstRow_ || y > lastRow_)
        return;
    if (work_->Filter.joinable()) {
        // Handed on like a decoded row.
        std::uint8_t* place = nullptr;
        Place(y - firstRow_, 1, &place);
        std::memcpy(place, row, 3 * static_cast<std::size_t>(source_.Width));
        Filled(y - firstRow_, 1);
        return;
    }
    TakeLinear(y, row);
    MakeRows(y);
}

void ScaledDrawing::TakeLinear(int y, const std::uint8_t* row) {
    Work& w = *work_;
    // The row in linear light, into its slot of the ring.
    const std::size_t slot = static_cast<std::size_t>(y) % w.RingRows;
    float* linear = &w.Ring[slot * w.RingStride];
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(w.FirstColumn);
    const auto values = 3 * static_cast<std::size_t>(w.Columns);
    if (WideKernels())
        Linearize8(p, values, linear);
    else
        Linearize4(p, values, linear);
}

void ScaledDrawing::MakeRows(int y) {
    Work& w = *work_;
    // Every output row whose last tap this row is can now be made.
    while (done_ < rows_) {
        const auto d = static_cast<std::size_t>(done_);
        if (w.Down.First[d] + w.Down.Count[d] - 1 > y || !MakeNextRow())
            break;
    }
}

namespace {

// No light is darker than black or brighter than white: what Lanczos's negative lobes overshoot
// is clipped. maxps and minps in one instruction each, the same as comparing and choosing for
// any sum there can be (no NaN).
VARONEL_INLINE Pixel4 Clipped(Pixel4 value, Pixel4 high) {
    return _mm_min_ps(_mm_max_ps(value, Pixel4{0, 0, 0, 0}), high);
}

VARONEL_WIDE VARONEL_INLINE Pixel8 Load8(const float* from) {
    return Pixel8{_mm256_loadu_ps(from)};
}

VARONEL_WIDE VARONEL_INLINE Pixel8 Clipped8(Pixel8 value, Pixel8 high) {
    return Pixel8{_mm256_min_ps(_mm256_max_ps(value, _mm256_setzero_ps()), high)};
}

// Light back to bytes of sRGB: 12.92 l along the curve's straight foot, 1.055 l^(1/2.4) - 0.055
// above it, worked out for a vector of values at once. With l = 2^e m, m in [1, 2),
// l^(5/12) = 2^(5e/12) m^(5/12): the first from a table of the octaves from 2^-9 up to 1
// (clipped, no light is brighter), the second a polynomial of the fifth degree in m - 1 (off by
// less than 1.5e-6, a two-thousandth of a byte's step). Each value is clipped to black and white
// first, and the byte rounded to the nearest.
using Bits4 = int __attribute__((vector_size(16)));
using Bits8 = int __attribute__((vector_size(32)));

constexpr float Root[] = {1.000001311302185f,   0.416557639837265f,     -0.12009972333908081f,
                          0.05703692138195038f, -0.023988207802176476f, 0.005333207547664642f};
constexpr int LowestOctave = -9;
alignas(32) constexpr float Octaves[16] = {0.07432544468767006f,
                                           0.09921256574801246f,
                                           0.1324328867949119f,
                                           0.1767766952966369f,
                                           0.23596857817042335f,
                                           0.3149802624737183f,
                                           0.42044820762685725f,
                                           0.5612310241546865f,
                                           0.7491535384383408f,
                                           1.0f,
                                           1.0f,
                                           1.0f,
                                           1.0f,
                                           1.0f,
                                           1.0f,
                                           1.0f};
constexpr float FootEnd = 0.0031308f;
constexpr float FootBytes = static_cast<float>(12.92 * 255);
constexpr float CurveBytes = static_cast<float>(1.055 * 255);
constexpr float CurveStart = static_cast<float>(0.5 - 0.055 * 255);

// `light`, clipped to [0, 1], split: the mantissa less one, and the octave's place in Octaves
// (below the table's first, where the foot is taken, the first).
template <class V, class B>
VARONEL_INLINE void Split(const V& light, V& mantissa, B& octave) {
    B bits;
    std::memcpy(&bits, &light, sizeof bits);
    octave = (bits >> 23) - (127 + LowestOctave);
    octave = octave < 0 ? 0 : octave;
    bits = (bits & 0x7FFFFF) | 0x3F800000;
    std::memcpy(&mantissa, &bits, sizeof bits);
    mantissa = mantissa - 1.0f;
}

// The byte of `light`, clipped to [0, 1], and a half, to be cut to a whole number: the octave's
// factor `scale` times the polynomial of `mantissa` on the curve, or the foot.
template <class V>
VARONEL_INLINE void ByteAndAHalf(V& light, const V& mantissa, const V& scale) {
    V root = mantissa * Root[5] + Root[4];
    for (int k = 3; k >= 0; --k)
        root = root * mantissa + Root[k];
    const V curve = scale * root * CurveBytes + CurveStart;
    light = light <= FootEnd ? light * FootBytes + 0.5f : curve;
}

// Four values into four bytes.
VARONEL_INLINE void Encode4(const float* values, std::uint8_t* out) {
    Pixel4 light = Clipped(Load<Pixel4>(values), Pixel4{1, 1, 1, 1});
    Pixel4 mantissa;
    Bits4 octave;
    Split(light, mantissa, octave);
    Pixel4 scale;
    for (int c = 0; c < 4; ++c)
        scale[c] = Octaves[octave[c]];
    ByteAndAHalf(light, mantissa, scale);
    const __m128i whole = _mm_cvttps_epi32(light);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
    const int four = _mm_cvtsi128_si32(bytes);
    std::memcpy(out, &four, 4);
}

// Eight values at a time as Encode4 does them; the octaves' factors picked from the table by two
// permutations. Returns how many were encoded.
VARONEL_WIDE std::size_t Encode8(const float* values, std::size_t count, std::uint8_t* out) {
    const __m256 low = _mm256_load_ps(Octaves), high = _mm256_load_ps(Octaves + 8);
    const __m256i together = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    const Pixel8 white{1, 1, 1, 1, 1, 1, 1, 1};
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        Pixel8 light = Clipped8(Load8(values + k), white);
        Pixel8 mantissa;
        Bits8 octave;
        Split(light, mantissa, octave);
        const __m256i at = __m256i(octave);
        const Pixel8 scale{
            _mm256_blendv_ps(_mm256_permutevar8x32_ps(low, at), _mm256_permutevar8x32_ps(high, at),
                             _mm256_castsi256_ps(_mm256_cmpgt_epi32(at, _mm256_set1_epi32(7))))};
        ByteAndAHalf(light, mantissa, scale);
        const __m256i whole = _mm256_cvttps_epi32(light);
        const __m256i words = _mm256_packus_epi32(whole, whole);
        const __m256i bytes =
            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), together);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm256_castsi256_si128(bytes));
    }
    return k;
}

// The pass down: `values` floats of `taps` rows, each weighted and summed, clipped to black
// and white. The four-float and the eight-float kernel run the same loop, thirty-two and sixty-four
// values at once in eight sums: the weight is taken once for all of them, and the additions do
// not wait on one another. The rest goes four at a time, reading the slots' padding.
VARONEL_INLINE void ResampleDownFrom(const float* const* rows, const float* weights,
                                     std::size_t taps, std::size_t k, std::size_t values,
                                     float* out) {
    const Pixel4 white{1, 1, 1, 1};
    for (; k < values; k += 4) {
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < taps; ++i)
            a0 += weights[i] * Load<Pixel4>(rows[i] + k);
        Store(out + k, Clipped(a0, white));
    }
}

void ResampleDown4(const float* const* rows, const float* weights, std::size_t taps,
                   std::size_t values, float* out) {
    const Pixel4 white{1, 1, 1, 1};
    std::size_t k = 0;
    for (; k + 32 <= values; k += 32) {
        std::array<Pixel4, 8> a{};
        for (std::size_t i = 0; i < taps; ++i) {
            const float weight = weights[i];
            const float* r = rows[i] + k;
            for (std::size_t n = 0; n < a.size(); ++n)
                a[n] += weight * Load<Pixel4>(r + 4 * n);
        }
        for (std::size_t n = 0; n < a.size(); ++n)
            Store(out + k + 4 * n, Clipped(a[n], white));
    }
    ResampleDownFrom(rows, weights, taps, k, values, out);
}

VARONEL_WIDE void ResampleDown8(const float* const* rows, const float* weights, std::size_t taps,
                                std::size_t values, float* out) {
    const Pixel8 white{1, 1, 1, 1, 1, 1, 1, 1};
    std::size_t k = 0;
    for (; k + 64 <= values; k += 64) {
        Pixel8 a[8] = {};
        for (std::size_t i = 0; i < taps; ++i) {
            const Pixel8 weight = Pixel8{_mm256_set1_ps(weights[i])};
            const float* r = rows[i] + k;
            for (std::size_t n = 0; n < 8; ++n)
                a[n] += weight * Load8(r + 8 * n);
        }
        for (std::size_t n = 0; n < 8; ++n)
            _mm256_storeu_ps(out + k + 8 * n, Clipped8(a[n], white));
    }
    ResampleDownFrom(rows, weights, taps, k, values, out);
}

// One row across: output pixel j sums `widest` pixels of `row` from pixel first[j] on. Its
// weights are grouped eight pixels at a time, tap by tap: tap i of pixel j is
// weights[(j / 8 * widest + i) * 8 + j % 8], so that one load takes a tap of eight pixels.
// Each pixel's four floats are its blue, green, red and the next pixel's blue, which is summed
// along and never used; stored, that lane lands on the next pixel's blue, written over by that
// pixel next.
struct AcrossJob {
    const float* Row;
    const int* First;
    const float* Weights;
    std::size_t Widest;
    std::size_t Columns;
    float* Out;
};

constexpr std::size_t WeightGroup = 8;

VARONEL_INLINE const float* WeightsOf(const AcrossJob& job, std::size_t j) {
    return job.Weights + (j / WeightGroup * job.Widest) * WeightGroup + j % WeightGroup;
}

VARONEL_INLINE const float* SourceOf(const AcrossJob& job, std::size_t j) {
    return job.Row + 3 * static_cast<std::size_t>(job.First[j]);
}

VARONEL_INLINE void ResampleAcrossFrom(const AcrossJob& job, std::size_t j) {
    for (; j < job.Columns; ++j) {
        const float* s0 = SourceOf(job, j);
        const float* w0 = WeightsOf(job, j);
        Pixel4 a0{0, 0, 0, 0};
        for (std::size_t i = 0; i < job.Widest; ++i)
            a0 += w0[WeightGroup * i] * Load<Pixel4>(s0 + 3 * i);
        Store(job.Out + 3 * j, a0);
    }
}

void ResampleAcross4(const AcrossJob& job) {
    std::size_t j = 0;
    // Four pixels at once, each its own sum: the additions do not wait on one another.
    for (; j + 4 <= job.Columns; j += 4) {
        const float *s0 = SourceOf(job, j), *s1 = SourceOf(job, j + 1), *s2 = SourceOf(job, j + 2),
                    *s3 = SourceOf(job, j + 3);
        const float* w = WeightsOf(job, j);
        Pixel4 a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
        for (std::size_t i = 0; i < job.Widest; ++i, w += WeightGroup) {
            a0 += w[0] * Load<Pixel4>(s0 + 3 * i);
            a1 += w[1] * Load<Pixel4>(s1 + 3 * i);
            a2 += w[2] * Load<Pixel4>(s2 + 3 * i);
            a3 += w[3] * Load<Pixel4>(s3 + 3 * i);
        }
        Store(job.Out + 3 * j, a0);
        Store(job.Out + 3 * (j + 1), a1);
        Store(job.Out + 3 * (j + 2), a2);
        Store(job.Out + 3 * (j + 3), a3);
    }
    ResampleAcrossFrom(job, j);
}

// Two pixels a vector: the first in the low half, the next in the high; the eight weights of a
// tap loaded at once and spread over the four pairs.
VARONEL_WIDE VARONEL_INLINE Pixel8 PairAt(const float* low, const float* high) {
    return Pixel8{_mm256_loadu2_m128(high, low)};
}

VARONEL_WIDE VARONEL_INLINE void PutPair(float* out, std::size_t j, Pixel8 value) {
    Store(out + 3 * j, Pixel4{value[0], value[1], value[2], value[3]});
    Store(out + 3 * (j + 1), Pixel4{value[4], value[5], value[6], value[7]});
}

VARONEL_WIDE void ResampleAcross8(const AcrossJob& job) {
    const __m256i spread0 = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1),
                  spread1 = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                  spread2 = _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5),
                  spread3 = _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7);
    std::size_t j = 0;
    for (; j + 8 <= job.Columns; j += 8) {
        const float *s0 = SourceOf(job, j), *s1 = SourceOf(job, j + 1), *s2 = SourceOf(job, j + 2),
                    *s3 = SourceOf(job, j + 3), *s4 = SourceOf(job, j + 4),
                    *s5 = SourceOf(job, j + 5), *s6 = SourceOf(job, j + 6),
                    *s7 = SourceOf(job, j + 7);
        const float* w = WeightsOf(job, j);
        Pixel8 a0{}, a1{}, a2{}, a3{};
        for (std::size_t i = 0, o = 0; i < job.Widest; ++i, o += 3, w += WeightGroup) {
            const Pixel8 tap = Load8(w);
            a0 += Pixel8{_mm256_permutevar8x32_ps(tap, spread0)} * PairAt(s0 + o, s1 + o);
            a1 += Pixel8{_mm256_permutevar8x32_ps(tap, spread1)} * PairAt(s2 + o, s3 + o);
            a2 += Pixel8{_mm256_permutevar8x32_ps(tap, spread2)} * PairAt(s4 + o, s5 + o);
            a3 += Pixel8{_mm256_permutevar8x32_ps(tap, spread3)} * PairAt(s6 + o, s7 + o);
        }
        PutPair(job.Out, j, a0);
        PutPair(job.Out, j + 2, a1);
        PutPair(job.Out, j + 4, a2);
        PutPair(job.Out, j + 6, a3);
    }
    ResampleAcrossFrom(job, j);
}

} // namespace

bool UseWideKernels(bool wide) {
    WideKernels() = wide && __builtin_cpu_supports("avx2");
    return WideKernels();
}

void ScaledDrawing::MakeRow(int y, std::uint8_t* out) {
    Work& w = *work_;
    // Down first: the first pass's light is clipped to black and white before the pass across
    // takes it, as no light can be negative.
    const auto yy = static_cast<std::size_t>(y);
    const int firstRow = w.Down.First[yy];
    const auto taps = static_cast<std::size_t>(w.Down.Count[yy]);
    for (std::size_t i = 0; i < taps; ++i)
        w.Rows[i] = &w.Ring[(static_cast<std::size_t>(firstRow) + i) % w.RingRows * w.RingStride];
    const bool wide = WideKernels();
    const float* downWeights = &w.Down.Weights[yy * static_cast<std::size_t>(w.Down.Widest)];
    const auto values = 3 * static_cast<std::size_t>(w.Columns);
    if (wide)
        ResampleDown8(w.Rows.data(), downWeights, taps, values, w.Down1.data());
    else
        ResampleDown4(w.Rows.data(), downWeights, taps, values, w.Down1.data());

    // Then across.
    const AcrossJob job{w.Down1.data(),
                        w.AcrossFirst.data(),
                        w.AcrossWeights.data(),
                        static_cast<std::size_t>(w.Across.Widest),
                        static_cast<std::size_t>(columns_),
                        w.Across1.data()};
    if (wide)
        ResampleAcross8(job);
    else
        ResampleAcross4(job);
    const float* resampled = w.Across1.data();
    const auto columns = static_cast<std::size_t>(columns_);

    const std::size_t encoded = 3 * columns;
    // The canvas row's values, whichever colours they are: the last four read the row's padding
    // and write only what belongs to the row.
    std::size_t k = wide ? Encode8(resampled, encoded, out) : 0;
    for (; k + 4 <= encoded; k += 4)
        Encode4(resampled + k, out + k);
    if (k < encoded) {
        std::uint8_t bytes[4];
        Encode4(resampled + k, bytes);
        std::memcpy(out + k, bytes, encoded - k);
    }
}

} // namespace varonel
