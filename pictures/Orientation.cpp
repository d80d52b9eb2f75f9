#include "pictures/Orientation.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varonel {
namespace {

// Every orientation is an optional exchange of the axes followed by optional mirrors along the
// stored picture's axes: the stored pixel for upright (x, y) is (a, b) = swap ? (y, x) : (x, y),
// with a counted from the right when mirrorX and b from the bottom when mirrorY.
struct Steps {
    bool swap = false;
    bool mirrorX = false;
    bool mirrorY = false;
};

Steps StepsOf(Orientation orientation) {
    switch (orientation) {
    case Orientation::MirrorLeftRight:
        return {false, true, false};
    case Orientation::Rotate180:
        return {false, true, true};
    case Orientation::MirrorTopBottom:
        return {false, false, true};
    case Orientation::Transpose:
        return {true, false, false};
    case Orientation::Rotate90Clockwise:
        return {true, false, true};
    case Orientation::Transverse:
        return {true, true, true};
    case Orientation::Rotate90CounterClockwise:
        return {true, true, false};
    default:
        return {};
    }
}

void MirrorRows(Image& image) {
    for (int y = 0; y < image.Height(); ++y)
        MirrorRow(image.Row(y), image.Width());
}

void ExchangeRows(Image& image) {
    for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.Row(top), image.Row(top) + image.Stride(), image.Row(bottom));
}

// Each upright row is a stored column. Working in square tiles keeps the stored rows that a
// tile reads down its columns in the cache for all the tile's upright rows: a turned 4K picture
// takes a few times less than going down whole columns.
void CopyAcrossDiagonal(const Image& stored, Steps steps, Image& upright) {
    constexpr int Tile = 64;
    const std::uint8_t* pixels = stored.Row(0);
    const auto storedStride = static_cast<std::ptrdiff_t>(stored.Stride());
    const std::ptrdiff_t down = steps.mirrorY ? -storedStride : storedStride;
    for (int top = 0; top < upright.Height(); top += Tile) {
        const int bottom = std::min(top + Tile, upright.Height());
        for (int left = 0; left < upright.Width(); left += Tile) {
            const int right = std::min(left + Tile, upright.Width());
            const int firstRow = steps.mirrorY ? stored.Height() - 1 - left : left;
            for (int y = top; y < bottom; ++y) {
                const int column = steps.mirrorX ? stored.Width() - 1 - y : y;
                // An offset, not a pointer: after the last pixel it may point before the rows.
                std::ptrdiff_t from = storedStride * firstRow + 3 * column;
                std::uint8_t* to = upright.Row(y) + 3 * static_cast<std::size_t>(left);
                for (int x = left; x < right; ++x, from += down, to += 3) {
                    to[0] = pixels[from];
                    to[1] = pixels[from + 1];
                    to[2] = pixels[from + 2];
                }
            }
        }
    }
}

} // namespace

bool SwapsSides(Orientation orientation) {
    return StepsOf(orientation).swap;
}

bool ExchangesRows(Orientation orientation) {
    const Steps steps = StepsOf(orientation);
    return !steps.swap && steps.mirrorY;
}

bool MirrorsRows(Orientation orientation) {
    const Steps steps = StepsOf(orientation);
    return !steps.swap && steps.mirrorX;
}

void MirrorRow(std::uint8_t* row, int width) {
    std::uint8_t* left = row;
    std::uint8_t* right = row + 3 * static_cast<std::size_t>(width - 1);
    for (; left < right; left += 3, right -= 3)
        std::swap_ranges(left, left + 3, right);
}

PictureSize UprightSize(PictureSize stored, Orientation orientation) {
    return SwapsSides(orientation) ? PictureSize{stored.Height, stored.Width} : stored;
}

PictureSize StoredSize(PictureSize upright, Orientation orientation) {
    return UprightSize(upright, orientation); // exchanging the sides undoes itself
}

PictureRect StoredRegion(PictureRect upright, PictureSize uprightSize, Orientation orientation) {
    const Steps steps = StepsOf(orientation);
    const PictureSize stored = StoredSize(uprightSize, orientation);
    PictureRect r =
        steps.swap ? PictureRect{upright.Y, upright.X, upright.Height, upright.Width} : upright;
    if (steps.mirrorX)
        r.X = stored.Width - r.X - r.Width;
    if (steps.mirrorY)
        r.Y = stored.Height - r.Y - r.Height;
    return r;
}

void TurnRowsUpright(const Image& stored, Orientation orientation, int first, int count,
                     std::uint8_t* const* rows) {
    const Steps steps = StepsOf(orientation);
    const PictureSize upright = UprightSize(stored.Size(), orientation);
    if (!steps.swap) {
        for (int i = 0; i < count; ++i) {
            const int y = first + i;
            std::memcpy(rows[i], stored.Row(steps.mirrorY ? stored.Height() - 1 - y : y),
                        3 * static_cast<std::size_t>(upright.Width));
            if (steps.mirrorX)
                MirrorRow(rows[i], upright.Width);
        }
        return;
    }
    // Upright row y is stored column y (from the right when mirrored), read down the stored
    // rows (from the bottom when mirrored): each stored row gives a few neighbouring pixels,
    // one to each upright row of the band.
    for (int x = 0; x < upright.Width; ++x) {
        const std::uint8_t* from = stored.Row(steps.mirrorY ? stored.Height() - 1 - x : x);
        for (int i = 0; i < count; ++i) {
            const int column = steps.mirrorX ? stored.Width() - 1 - (first + i) : first + i;
            std::memcpy(rows[i] + 3 * static_cast<std::size_t>(x),
                        from + 3 * static_cast<std::size_t>(column), 3);
        }
    }
}

std::optional<Image> TurnUpright(Image stored, Orientation orientation) {
    const Steps steps = StepsOf(orientation);
    if (!steps.swap) {
        if (steps.mirrorX)
            MirrorRows(stored);
        if (steps.mirrorY)
            ExchangeRows(stored);
        return stored;
    }
    auto upright = Image::Allocate(static_cast<std::uint64_t>(stored.Height()),
                                   static_cast<std::uint64_t>(stored.Width()));
    if (!upright)
        return std::nullopt;
    CopyAcrossDiagonal(stored, steps, *upright);
    upright->ClearPadding();
    return upright;
}

} // namespace varonel
