// Turning stored pixels upright, whole and in parts.
#include "pictures/Orientation.h"

#include "pictures/TestPictures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace varonel::testing {
namespace {

// The four orientations that keep the sides, then the four that swap them.
constexpr Orientation All[] = {
    Orientation::AsStored,   Orientation::MirrorLeftRight,
    Orientation::Rotate180,  Orientation::MirrorTopBottom,
    Orientation::Transpose,  Orientation::Rotate90Clockwise,
    Orientation::Transverse, Orientation::Rotate90CounterClockwise,
};

std::string Name(Orientation o) {
    return "orientation " + std::to_string(static_cast<int>(o));
}

// A pixel for each letter, so that a picture reads as rows of letters.
Rgb Colour(char letter) {
    // The casts wrap modulo 256: 'a' is 97 and gives {97, 158, 35}, as 3 * 97 is 291. The channels
    // differ from one another, so swapped channels would show as well as misplaced pixels.
    const auto v = static_cast<std::uint8_t>(letter);
    return {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(3 * v)};
}

// Needs at least one row, and rows no shorter than the first, which sets the width.
Image FromRows(const std::vector<std::string>& rows) {
    Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y,
                           Colour(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    image.ClearPadding();
    return image;
}

Image Noise(int width, int height, unsigned seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same picture on every
    // run and a failure can be repeated.
    std::mt19937 random(seed);
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(random())});
    image.ClearPadding();
    return image;
}

// Copies 3 bytes a pixel without checking bounds, so the rectangle must lie inside the picture.
// With X 15 each row is read from byte 45 on.
Image Crop(const Image& image, PictureRect r) {
    Image part(r.Width, r.Height);
    for (int y = 0; y < r.Height; ++y)
        std::memcpy(part.Row(y), image.Row(r.Y + y) + 3 * static_cast<std::size_t>(r.X),
                    3 * static_cast<std::size_t>(r.Width));
    part.ClearPadding();
    return part;
}

Image Copy(const Image& image) {
    return Crop(image, {0, 0, image.Width(), image.Height()});
}

// Turns a copy, because TurnUpright takes over the picture it is given and callers go on using
// theirs. A failed turn is reported here and yields an empty picture, since a function that
// returns a value cannot use ASSERT_TRUE.
Image Turned(const Image& image, Orientation o) {
    auto turned = TurnUpright(Copy(image), o);
    EXPECT_TRUE(turned) << Name(o);
    return turned ? std::move(*turned) : Image();
}

// Empty when the pictures agree. Sizes are compared first, because the part compared afterwards is
// measured on b and might not fit within a.
std::string Whole(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) +
               " instead of " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    return PartDifference(a, b, {0, 0, b.Width(), b.Height()});
}

// abc over def, turned as the tag says to show it, read row by row: the size the picture
// reports, every pixel and the zeros after each row (this picture has 3 bytes of padding a
// row, turned on its side 2).
TEST(Orientation, EachOrientationTurnsTheStoredPixels) {
    // The upright rows are written by hand. For the clockwise turn, the stored left column read
    // from the bottom up, d then a, becomes the top row "da".
    const struct {
        Orientation orientation;
        std::vector<std::string> upright;
    } cases[] = {
        {Orientation::AsStored, {"abc", "def"}},
        {Orientation::MirrorLeftRight, {"cba", "fed"}},
        {Orientation::Rotate180, {"fed", "cba"}},
        {Orientation::MirrorTopBottom, {"def", "abc"}},
        {Orientation::Transpose, {"ad", "be", "cf"}},
        {Orientation::Rotate90Clockwise, {"da", "eb", "fc"}},
        {Orientation::Transverse, {"fc", "eb", "da"}},
        {Orientation::Rotate90CounterClockwise, {"cf", "be", "ad"}},
    };
    for (const auto& c : cases) {
        const Image want = FromRows(c.upright);
        EXPECT_EQ(Whole(Turned(FromRows({"abc", "def"}), c.orientation), want), "")
            << Name(c.orientation);
        const PictureSize size = UprightSize({3, 2}, c.orientation);
        EXPECT_EQ(size.Width, want.Width()) << Name(c.orientation);
        EXPECT_EQ(size.Height, want.Height()) << Name(c.orientation);
        // The stored picture is 3 wide and 2 high, so an upright width of 2 means the sides were
        // swapped.
        EXPECT_EQ(SwapsSides(c.orientation), want.Width() == 2) << Name(c.orientation);
    }
}

// Larger than the tiles the turn works in, both ways, so that tile edges are crossed: turns
// that add up to another turn, or to none, must agree with it.
TEST(Orientation, TurnsAddUpOnALargePicture) {
    const Image stored = Noise(131, 67, 1);
    // Turning by first and then by then must equal the single turn same. Transposing abc over def
    // gives ad, be, cf; mirroring that left to right gives da, eb, fc, which is the clockwise
    // turn.
    const struct {
        Orientation first;
        Orientation then;
        Orientation same;
    } cases[] = {
        {Orientation::Rotate90Clockwise, Orientation::Rotate90Clockwise, Orientation::Rotate180},
        {Orientation::Rotate90CounterClockwise, Orientation::Rotate90CounterClockwise,
         Orientation::Rotate180},
        {Orientation::Rotate90Clockwise, Orientation::Rotate90CounterClockwise,
         Orientation::AsStored},
        {Orientation::Transpose, Orientation::Transpose, Orientation::AsStored},
        {Orientation::Transverse, Orientation::Transpose, Orientation::Rotate180},
        {Orientation::MirrorLeftRight, Orientation::MirrorTopBottom, Orientation::Rotate180},
        {Orientation::Transpose, Orientation::MirrorLeftRight, Orientation::Rotate90Clockwise},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Whole(Turned(Turned(stored, c.first), c.then), Turned(stored, c.same)), "")
            << Name(c.first) << " then " << Name(c.then);
}

// The part shown is chosen on the upright picture and decoded from the stored one: turning
// the stored part that StoredRegion names gives that part of the turned whole picture.
TEST(Orientation, PartOfTheUprightPictureIsItsStoredPartTurned) {
    // The sides differ, so a mixed-up width and height cannot go unnoticed.
    const Image stored = Noise(37, 21, 2);
    const PictureSize storedSize{stored.Width(), stored.Height()};
    // The largest start, 17, is below the shorter side, 21, so the clipped regions below keep at
    // least 4 pixels each way unless the length itself is smaller.
    const int starts[] = {0, 1, 15, 16, 17};
    const int lengths[] = {1, 4, 16, 19};
    for (const Orientation o : All) {
        const Image upright = Turned(stored, o);
        const PictureSize size = UprightSize(storedSize, o);
        ASSERT_EQ(size.Width, upright.Width()) << Name(o);
        ASSERT_EQ(size.Height, upright.Height()) << Name(o);
        // StoredSize has to undo UprightSize, for the orientations that swap sides as for the
        // others.
        const PictureSize back = StoredSize(size, o);
        EXPECT_TRUE(back.Width == storedSize.Width && back.Height == storedSize.Height) << Name(o);
        // The whole picture and its last pixel come first, then 100 combinations of start and
        // length. Heights are asked 2 larger than widths, so most regions are not square; near an
        // edge both are clipped to what is left.
        std::vector<PictureRect> regions{{0, 0, size.Width, size.Height},
                                         {size.Width - 1, size.Height - 1, 1, 1}};
        for (const int x : starts)
            for (const int y : starts)
                for (const int length : lengths)
                    regions.push_back({x, y, std::min(length, size.Width - x),
                                       std::min(length + 2, size.Height - y)});
        for (const PictureRect r : regions) {
            const std::string where = Name(o) + " at " + std::to_string(r.X) + "," +
                                      std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
                                      std::to_string(r.Height);
            // For the clockwise turn, the single upright pixel at 0,0 comes from the stored bottom
            // left corner, at 0,20.
            const PictureRect from = StoredRegion(r, size, o);
            // This has to stop the test before Crop, which would read outside the picture.
            ASSERT_TRUE(Inside(from, storedSize)) << where;
            EXPECT_EQ(PartDifference(Turned(Crop(stored, from), o), upright, r), "") << where;
        }
    }
}

} // namespace
} // namespace varonel::testing
