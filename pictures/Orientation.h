#pragma once
// Turning a photo upright. Cameras store the sensor's rows as they come and record how the
// camera was held, so a photo taken in portrait is stored lying on its side. Only the decoders
// see the stored picture; everything after them works on the upright one. A rectangle of the
// upright picture is one rectangle of the stored picture, so decoding only the part shown
// still works: map the part back with StoredRegion, decode that, and turn what was decoded.

#include "pictures/Image.h"

#include <cstdint>
#include <optional>

namespace varonel {

// What to do to the stored picture to show it, numbered as photo files number it. Values
// outside 1 to 8 are treated as AsStored wherever an Orientation is taken.
enum class Orientation : std::uint8_t {
    AsStored = 1,
    MirrorLeftRight = 2,
    Rotate180 = 3,
    MirrorTopBottom = 4,
    Transpose = 5, // mirrored across the diagonal from the top-left corner
    Rotate90Clockwise = 6,
    Transverse = 7, // mirrored across the diagonal from the top-right corner
    Rotate90CounterClockwise = 8,
};

// True for the orientations that exchange width and height (5 to 8).
bool SwapsSides(Orientation orientation);
// True for the orientations whose upright rows are the stored rows in the opposite order, each
// row as it is or mirrored (3 and 4), and for those that mirror each row in place (2 and 3).
bool ExchangesRows(Orientation orientation);
bool MirrorsRows(Orientation orientation);

// Mirrors one row of `width` pixels in place, left to right.
void MirrorRow(std::uint8_t* row, int width);

// The size of the upright picture from the stored one, and back.
PictureSize UprightSize(PictureSize stored, Orientation orientation);
PictureSize StoredSize(PictureSize upright, Orientation orientation);

// The rectangle of the stored picture that holds `upright`, a rectangle of the upright picture
// of size `uprightSize`; turning those stored pixels with TurnUpright gives the pixels of
// `upright`. A rectangle inside the upright picture maps to one inside the stored picture.
PictureRect StoredRegion(PictureRect upright, PictureSize uprightSize, Orientation orientation);

// Rows `first` to `first + count - 1` of the upright picture that `stored` turned as
// `orientation` says would give, the i-th written into rows[i] (the pixels of a row, not its
// padding): for writing the turned picture a band of rows at a time without a second copy.
void TurnRowsUpright(const Image& stored, Orientation orientation, int first, int count,
                     std::uint8_t* const* rows);

// The stored pixels turned as `orientation` says. Mirroring and turning half round happen in
// place; the other orientations need a second picture for the turn, and give nothing when
// memory for it runs out.
std::optional<Image> TurnUpright(Image stored, Orientation orientation);

} // namespace varonel
