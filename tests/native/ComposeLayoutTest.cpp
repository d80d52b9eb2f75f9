/*
 * Checks the drawing of each layout at two levels. One table of cases gives screen, picture and
 * position, with the canvas size and copies expected. A canvas that only records its calls shows
 * whether size and copies are asked for in the right order, and whether drawing stops at a failed
 * copy. The same cases are then drawn on a real ImageCanvas and compared with a reference painted
 * pixel by pixel. The last tests drive ImageCanvas directly: clipping, refilling after a resize,
 * the first copy, and a canvas that is too large.
 */
#include "compose/ImageCanvas.h"
#include "compose/Layout.h"
#include "compose/Plan.h"
#include "native/ComposeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace varonel::testing {
namespace {

// Records what a drawing procedure asks of its canvas; the copy numbered `FailAt` (from 0)
// reports failure.
class RecordingCanvas final : public WorkCanvas {
public:
    std::vector<std::string> Events;
    // The count of copies starts at 0 and goes up, so -1 matches no copy and every copy succeeds.
    int FailAt = -1;

    void SetHeight(int height) override { Events.push_back("height " + std::to_string(height)); }
    void SetWidth(int width) override { Events.push_back("width " + std::to_string(width)); }
    // The event is recorded before the result is decided, so a copy that fails is still in Events.
    bool CopyPicture(Coord x, Coord y) override {
        Events.push_back(CopyEvent({x, y}));
        return copies_++ != FailAt;
    }

    // Also used by LayoutCase::Events, so recorded and expected texts cannot drift apart in
    // format.
    static std::string CopyEvent(Offsets at) {
        return "copy " + std::to_string(at.X) + "," + std::to_string(at.Y);
    }

private:
    // Copies asked for so far, failed ones included. Nothing resets it, so a test needs a new
    // canvas for each drawing.
    int copies_ = 0;
};

struct Size {
    int Width, Height;
};

// One row of the table. Canvas and Copies are written out by hand rather than computed, so they
// check the layout code independently.
struct LayoutCase {
    const char* Name;
    int Type;
    Size Screen, Picture;
    int Point;
    Size Canvas;
    // Top left corners on the canvas, negative where a copy starts outside it. The order counts.
    // Row "tile": position 8 gives 724,568; steps of 300 and 200 back lead to -176,-32, and the
    // copies then run down each column before the next: -176,-32, -176,168, 124,-32, 124,168.
    std::vector<Offsets> Copies;

    RunState Run() const {
        // The row holds just the position code; the offsets come from it. Row "normal": code 8
        // puts 300 x 200 on 1024 x 768 at 1024 - 300 = 724 and 768 - 200 = 568.
        const Offsets at = PositionOffsets(static_cast<Position>(Point), Screen.Width,
                                           Screen.Height, Picture.Width, Picture.Height);
        return {Screen.Width, Screen.Height, Picture.Width, Picture.Height, at.X, at.Y};
    }
    // The canvas's events up to and including the first `copies` copies.
    std::vector<std::string> Events(std::size_t copies) const {
        // Height before width: the comparison is of whole lists, so swapping the two calls in a
        // layout fails the tests.
        std::vector<std::string> events{"height " + std::to_string(Canvas.Height),
                                        "width " + std::to_string(Canvas.Width)};
        // The index is not checked: `copies` may be at most Copies.size().
        for (std::size_t i = 0; i < copies; ++i)
            events.push_back(RecordingCanvas::CopyEvent(Copies[i]));
        return events;
    }
};

// Each row: type, screen, picture, position, canvas (width x height), copies in order.
// clang-format off
const std::vector<LayoutCase> Layouts = {
    // Copy layouts.
    {"normal", 0, {1024, 768}, {300, 200}, 8, {1024, 768}, {{724, 568}}},
    {"normal, larger picture: its middle", 0, {1024, 768}, {1280, 1024}, 4, {1024, 768},
     {{-128, -128}}},
    {"tile", 1, {1024, 768}, {300, 200}, 8, {300, 200},
     {{-176, -32}, {-176, 168}, {124, -32}, {124, 168}}},
    {"tile, others at the canvas edge", 1, {1024, 768}, {300, 200}, 0, {300, 200}, {{0, 0}}},
    {"tile, last copy below but not right", 1, {1024, 768}, {300, 200}, 1, {300, 200},
     {{-238, 0}, {62, 0}, {62, 200}}},
    {"tile, offsets step back to exactly 0", 1, {600, 400}, {300, 200}, 8, {300, 200}, {{0, 0}}},
    {"tile, picture the screen's size", 1, {1024, 768}, {1024, 768}, 8, {1024, 768}, {{0, 0}}},
    {"tile, larger picture", 1, {1024, 768}, {1280, 1024}, 4, {1024, 768}, {{-128, -128}}},
    {"vertical", 5, {1024, 768}, {300, 200}, 4, {1024, 200}, {{362, -116}, {362, 84}}},
    {"vertical, second copy at the canvas edge", 5, {1024, 768}, {300, 200}, 0, {1024, 200},
     {{0, 0}}},
    {"vertical, twice the height exceeds the screen", 5, {1024, 768}, {300, 500}, 4, {1024, 768},
     {{362, -366}, {362, 134}, {362, 634}}},
    {"vertical, third copy at the canvas edge", 5, {1024, 768}, {300, 500}, 8, {1024, 768},
     {{724, -232}, {724, 268}}},
    {"vertical, twice the height equals the screen", 5, {1024, 400}, {300, 200}, 4, {1024, 200},
     {{362, -100}, {362, 100}}},
    {"horizontal", 6, {1024, 768}, {300, 200}, 4, {600, 768},
     {{-238, 284}, {62, 284}, {362, 284}}},
    {"horizontal, third copy at the canvas edge", 6, {1024, 768}, {300, 200}, 0, {600, 768},
     {{0, 0}, {300, 0}}},
    {"horizontal, second copy at the canvas edge", 6, {1024, 768}, {1280, 1024}, 2, {1024, 768},
     {{-256, 0}}},
    {"horizontal, twice the width equals the screen", 6, {600, 768}, {300, 200}, 4, {600, 768},
     {{-150, 284}, {150, 284}, {450, 284}}},
    // Pattern layouts.
    {"mesh 1", 3, {1024, 768}, {300, 200}, 0, {600, 400},
     {{0, 0}, {0, 400}, {300, 200}, {300, 600}, {600, 0}, {900, 200}}},
    {"mesh 2", 4, {1024, 768}, {300, 200}, 0, {600, 400},
     {{0, 200}, {0, 600}, {300, 0}, {300, 400}, {600, 200}, {900, 0}}},
    {"vertical lines", 7, {1024, 768}, {300, 200}, 0, {600, 400},
     {{0, 0}, {0, 200}, {0, 400}, {0, 600}, {600, 0}, {600, 200}}},
    {"horizontal lines", 8, {1024, 768}, {300, 200}, 0, {600, 400},
     {{0, 0}, {0, 400}, {300, 0}, {300, 400}, {600, 0}, {900, 0}}},
    {"mesh 1, centred", 3, {1024, 768}, {300, 200}, 4, {600, 400},
     {{-238, -116}, {-238, 284}, {62, 84}, {62, 484}, {362, -116}, {362, 284}, {662, 84}}},
    {"mesh 1, twice the picture exceeds the screen", 3, {1024, 768}, {600, 400}, 4, {1024, 768},
     {{-988, -616}, {-988, 184}, {-388, -216}, {-388, 584},
      {212, -616}, {212, 184}, {812, -216}, {812, 584}}},
    // Beyond 16 bits: doubled sizes and offsets past 32767 neither wrap nor overflow.
    {"horizontal, wide", 6, {70000, 100}, {40000, 30}, 4, {70000, 100},
     {{-25000, 35}, {15000, 35}, {55000, 35}}},
    {"tile, wide", 1, {70000, 100}, {40000, 30}, 8, {40000, 30},
     {{-10000, -20}, {-10000, 10}, {30000, -20}, {30000, 10}}},
    {"mesh 1, wide", 3, {70000, 100}, {40000, 30}, 4, {70000, 60},
     {{-65000, -25}, {-65000, 35}, {-25000, 5}, {-25000, 65},
      {15000, -25}, {15000, 35}, {55000, 5}, {55000, 65}}},
    {"tile, one pixel stepped all the way back", 1, {70000, 100}, {1, 1}, 8, {1, 1}, {{0, 0}}},
};
// clang-format on

TEST(Layouts, MakeTheirCopiesInOrderOnACanvasOfTheirSize) {
    for (const auto& c : Layouts) {
        RecordingCanvas canvas;
        EXPECT_TRUE(DrawLayout(static_cast<DisplayType>(c.Type), canvas, c.Run())) << c.Name;
        // Comparing the whole list also catches a missing copy, an extra one, or a size set a
        // second time.
        EXPECT_EQ(canvas.Events, c.Events(c.Copies.size())) << c.Name;
    }
}

// Lets every copy of every row fail in turn, so the first, middle and last copies of a layout are
// all covered.
TEST(Layouts, StopAtTheFirstCopyThatFails) {
    for (const auto& c : Layouts) {
        for (std::size_t failing = 0; failing < c.Copies.size(); ++failing) {
            RecordingCanvas canvas;
            canvas.FailAt = static_cast<int>(failing);
            EXPECT_FALSE(DrawLayout(static_cast<DisplayType>(c.Type), canvas, c.Run()))
                << c.Name << ", copy " << failing;
            // The failing copy is itself recorded, hence the + 1. With `failing` 0 the list is
            // height, width and one copy; anything asked for after the failure makes it longer.
            EXPECT_EQ(canvas.Events, c.Events(failing + 1)) << c.Name << ", copy " << failing;
        }
    }
}

TEST(Layouts, CanvasPixelsAreThoseOfTheCopies) {
    for (const auto& c : Layouts) {
        const Image picture = Gradient(c.Picture.Width, c.Picture.Height);
        ImageCanvas canvas(picture, Sky);
        ASSERT_TRUE(DrawLayout(static_cast<DisplayType>(c.Type), canvas, c.Run())) << c.Name;
        const Image* drawn = canvas.Drawn();
        // Must stop the test here, as the pointer is dereferenced below.
        ASSERT_NE(drawn, nullptr) << c.Name;
        // Painted at the size in the table, not the size drawn, so a canvas of the wrong size is
        // reported too.
        const Image want = Painted(c.Canvas.Width, c.Canvas.Height, picture, Sky, c.Copies);
        EXPECT_EQ(Difference(*drawn, want), "") << c.Name;
    }
}

// What the examples say the canvas shows, told apart from the list of copies.
TEST(Layouts, ShowWhatTheExamplesDescribe) {
    const Image small = Gradient(300, 200);
    struct Quadrants {
        int Type;
        bool TopLeft, TopRight, BottomLeft, BottomRight; // true: a copy, false: background
    } patterns[] = {
        {3, true, false, false, true},
        {4, false, true, true, false},
        {7, true, false, true, false},
        {8, true, true, false, false},
    };
    for (const auto& p : patterns) {
        ImageCanvas canvas(small, Sky);
        ASSERT_TRUE(
            DrawLayout(static_cast<DisplayType>(p.Type), canvas, {1024, 768, 300, 200, 0, 0}));
        const Image& tile = *canvas.Drawn();
        // The size is asserted first because the loop below reads pixels up to 599,399.
        ASSERT_EQ(tile.Width(), 600);
        ASSERT_EQ(tile.Height(), 400);
        const struct {
            int X, Y;
            bool Copy;
        } corners[] = {{0, 0, p.TopLeft},
                       {300, 0, p.TopRight},
                       {0, 200, p.BottomLeft},
                       {300, 200, p.BottomRight}};
        for (const auto& q : corners) {
            EXPECT_EQ(tile.Pixel(q.X, q.Y), q.Copy ? GradientPixel(0, 0) : Sky)
                << "type " << p.Type << " at " << q.X << ',' << q.Y;
            // The far corner of the same quadrant, for a 300 x 200 cell. With the near corner it
            // shows that the copy is whole and not shifted: 300,200 leads to 599,399, which must
            // be the picture's pixel 299,199.
            EXPECT_EQ(tile.Pixel(q.X + 299, q.Y + 199), q.Copy ? GradientPixel(299, 199) : Sky)
                << "type " << p.Type << " at " << q.X << ',' << q.Y;
        }
    }

    // A picture larger than the screen, centred: the screen shows its middle part.
    const Image large = Gradient(1280, 1024);
    ImageCanvas canvas(large, Sky);
    // The offsets are those of the centre: (1024 - 1280) / 2 and (768 - 1024) / 2, both -128.
    // Canvas pixel x,y is therefore picture pixel x + 128, y + 128, and the last one, 1023,767, is
    // 1151,895.
    ASSERT_TRUE(DrawNormal(canvas, {1024, 768, 1280, 1024, -128, -128}));
    const Image& screen = *canvas.Drawn();
    EXPECT_EQ(screen.Pixel(0, 0), GradientPixel(128, 128));
    EXPECT_EQ(screen.Pixel(1023, 767), GradientPixel(1151, 895));
}

TEST(ImageCanvas, ClipsCopiesAtEveryEdgeAndRefillsWhenResized) {
    const Image picture = Gradient(7, 5);
    ImageCanvas canvas(picture, Sky);
    canvas.SetHeight(6);
    canvas.SetWidth(9);
    // On a 9 x 6 canvas the 7 x 5 picture is cut at the top left, the bottom right, down to column
    // 0, and down to the single pixel 8,0. The last two lie wholly outside; they must succeed and
    // draw nothing.
    const std::vector<Offsets> copies{{-3, -2}, {5, 4}, {-6, 3}, {8, -4}, {20, 0}, {0, -5}};
    for (const auto& at : copies)
        ASSERT_TRUE(canvas.CopyPicture(at.X, at.Y));
    EXPECT_EQ(Difference(*canvas.Drawn(), Painted(9, 6, picture, Sky, copies)), "");

    // A new width drops the copies made so far and keeps the height of 6.
    canvas.SetWidth(5);
    EXPECT_EQ(Difference(*canvas.Drawn(), Image::Filled(5, 6, Sky)), "");
    // Gives the canvas something to lose, so that the change of height is seen to refill it as
    // well.
    ASSERT_TRUE(canvas.CopyPicture(0, 0));
    canvas.SetHeight(4);
    EXPECT_EQ(Difference(*canvas.Drawn(), Image::Filled(5, 4, Sky)), "");
}

// A first copy that covers the whole canvas is drawn without filling first; one that misses a
// single row or column at any edge must still leave the background there.
TEST(ImageCanvas, FirstCopyOnlyReplacesTheFillWhereItCovers) {
    const Image picture = Gradient(7, 5);
    // The canvas has the picture's size, so only 0,0 covers it. -1,-1 leaves the last row and
    // column bare, 1,0 the first column, 0,1 the first row, -1,0 the last column and 0,-1 the last
    // row.
    const std::vector<Offsets> firsts{{0, 0}, {-1, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& at : firsts) {
        // A new canvas each time, since just the first copy on a canvas is of interest here.
        ImageCanvas canvas(picture, Sky);
        canvas.SetHeight(5);
        canvas.SetWidth(7);
        ASSERT_TRUE(canvas.CopyPicture(at.X, at.Y));
        EXPECT_EQ(Difference(*canvas.Drawn(), Painted(7, 5, picture, Sky, {at})), "")
            << at.X << ',' << at.Y;
    }
}

TEST(ImageCanvas, CopyFailsWhenTheCanvasWouldBeTooLargeForABitmap) {
    const Image picture = Gradient(2, 2);
    ImageCanvas canvas(picture, Sky);
    canvas.SetHeight(20000);
    // 40000 x 20000 is 800 million pixels, or 2.4 billion bytes at three a pixel, more than a
    // signed 32-bit number holds. The setters return nothing, so the failure first shows in
    // CopyPicture.
    canvas.SetWidth(40000);
    EXPECT_FALSE(canvas.CopyPicture(0, 0));
    // After the failed copy there is no image at all, which is why callers test Drawn() for null.
    EXPECT_EQ(canvas.Drawn(), nullptr);
}

} // namespace
} // namespace varonel::testing
