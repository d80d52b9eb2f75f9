#include "compose/ImageCanvas.h"
#include "compose/Plan.h"
#include "core/Wallpaper.h"
#include "native/AppFixture.h"
#include "native/ComposeFixture.h"
#include "pictures/TestPictures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace varonel::testing {
namespace {

constexpr int LaidOutTypes[] = {0, 1, 3, 4, 5, 6, 7, 8};

RunState RunOn(int screenWidth, int screenHeight, int width, int height, int point) {
    RunState run;
    run.ScreenWidth = screenWidth;
    run.ScreenHeight = screenHeight;
    run.PictureWidth = width;
    run.PictureHeight = height;
    const Offsets at =
        PositionOffsets(static_cast<Position>(point), screenWidth, screenHeight, width, height);
    run.OffsetX = at.X;
    run.OffsetY = at.Y;
    return run;
}

std::string Text(PictureRect r) {
    return std::to_string(r.X) + "," + std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
           std::to_string(r.Height);
}

TEST(PlanLayout, PictureThatFitsOnTheScreenIsShownWhole) {
    for (const int type : LaidOutTypes)
        for (int point = 0; point < 9; ++point) {
            const auto plan =
                PlanLayout(static_cast<DisplayType>(type), RunOn(171, 111, 50, 30, point));
            ASSERT_TRUE(plan) << type;
            EXPECT_EQ(Text(plan->Shown), "0,0 50x30") << type << '/' << point;
        }
}

TEST(PlanLayout, LargerPictureIsShownOnlyThroughTheCanvas) {
    const struct {
        int Type, Point, Width, Height;
        const char* Shown;
        bool OneCopyFills;
    } cases[] = {
        // Larger both ways: every type shows one screen-sized window where the copy is placed.
        {0, 4, 6000, 4000, "2040,1460 1920x1080", true},
        {0, 0, 6000, 4000, "0,0 1920x1080", true},
        {0, 8, 6000, 4000, "4080,2920 1920x1080", true},
        {1, 4, 6000, 4000, "2040,1460 1920x1080", true},
        {3, 4, 6000, 4000, "2040,1460 1920x1080", true},
        // The pattern leaves the placed cell empty and its copies elsewhere fall off the canvas:
        // nothing of the picture is shown.
        {4, 0, 6000, 4000, "0,0 0x0", false},
        {5, 4, 6000, 4000, "2040,1460 1920x1080", true},
        {6, 4, 6000, 4000, "2040,1460 1920x1080", true},
        {7, 4, 6000, 4000, "2040,1460 1920x1080", true},
        {8, 4, 6000, 4000, "2040,1460 1920x1080", true},
        // Wider only: a column of copies, each showing different rows; together all of them.
        {5, 4, 3000, 500, "540,0 1920x500", false},
        // Wider only, one copy: the rows of the picture, the columns of the screen.
        {0, 4, 3000, 500, "540,0 1920x500", false},
        // Taller only: a row of copies between them showing every column.
        {6, 4, 500, 3000, "0,960 500x1080", false},
        // A picture-sized tile made of four quarters of the picture: together they are the
        // whole canvas, but no one copy is.
        {1, 4, 1500, 800, "0,0 1500x800", false},
    };
    for (const auto& c : cases) {
        const auto plan = PlanLayout(static_cast<DisplayType>(c.Type),
                                     RunOn(1920, 1080, c.Width, c.Height, c.Point));
        ASSERT_TRUE(plan) << c.Type;
        EXPECT_EQ(Text(plan->Shown), c.Shown) << "type " << c.Type << " position " << c.Point;
        EXPECT_EQ(plan->OneCopyFills, c.OneCopyFills)
            << "type " << c.Type << " position " << c.Point;
    }
}

TEST(PlanLayout, TypeWithoutALayoutOfItsOwnHasNoPlan) {
    for (const int type : {-1, 2, 9})
        EXPECT_FALSE(PlanLayout(static_cast<DisplayType>(type), RunOn(171, 111, 50, 30, 4)))
            << type;
}

// Decoding only the part the canvas shows changes no pixel: each file is the canvas drawn from
// the whole picture, for pictures smaller, larger and larger one way than the screen.
TEST(ComposeWallpaper, FileIsTheCanvasDrawnFromTheWholePicture) {
    constexpr int W = 171, H = 111;
    const struct {
        int Width, Height;
    } sizes[] = {{50, 30}, {171, 111}, {230, 150}, {230, 20}, {20, 150}, {401, 263}};
    for (const auto& size : sizes) {
        const Image picture = Gradient(size.Width, size.Height);
        for (const int type : LaidOutTypes)
            for (int point = 0; point < 9; ++point) {
                AppFixture f;
                f.os.desktop.Screen = {W, H};
                f.os.desktop.Background = L"58 110 165";
                f.app.State.CurrentFile = L"C:\\Pictures\\photo.bmp";
                f.os.files.Put(f.app.State.CurrentFile, BmpBytes(picture));
                f.app.State.WallType = type;
                f.app.State.WallPoint = point;
                ASSERT_EQ(ComposeCurrent(f.app.Os, f.app.State.Choice(), f.app.State.Options(),
                                         f.app.State.LastComposed),
                          Composed::Saved)
                    << type << '/' << point;
                const auto file = f.ComposedPicture();
                ASSERT_TRUE(file);

                ImageCanvas whole(picture, Sky);
                ASSERT_TRUE(DrawLayout(static_cast<DisplayType>(type), whole,
                                       RunOn(W, H, size.Width, size.Height, point)));
                const Image* want = whole.Drawn();
                ASSERT_TRUE(want);
                EXPECT_EQ(Difference(*file, *want), "")
                    << size.Width << "x" << size.Height << ", type " << type << " position "
                    << point;
            }
    }
}

// The size comes from the headers alone; a JPEG cut off further on still gives no wallpaper,
// however little of it the canvas shows.
TEST(ComposeWallpaper, CutOffJpegWritesNothingEvenWhenOnlyItsTopIsShown) {
    const std::string bands = TestPicture("bands.jpg"); // 512 x 1100
    for (const int type : {0, 1, 5}) {
        AppFixture f;
        f.os.desktop.Screen = {100, 100};
        f.app.State.CurrentFile = L"C:\\Pictures\\cut.jpg";
        f.os.files.Put(f.app.State.CurrentFile, bands.substr(0, bands.size() - 100));
        f.app.State.WallType = type;
        f.app.State.WallPoint = 0;
        EXPECT_EQ(ComposeCurrent(f.app.Os, f.app.State.Choice(), f.app.State.Options(),
                                 f.app.State.LastComposed),
                  Composed::NotSaved)
            << type;
        EXPECT_EQ(f.os.pictures.Saves, 0) << type;

        f.os.files.Put(f.app.State.CurrentFile, bands);
        ASSERT_EQ(ComposeCurrent(f.app.Os, f.app.State.Choice(), f.app.State.Options(),
                                 f.app.State.LastComposed),
                  Composed::Saved)
            << type;
        const auto file = f.ComposedPicture();
        ASSERT_TRUE(file);
        EXPECT_LE(std::abs(file->Pixel(50, 50).R - BandColours[0].R), 10) << type;
    }
}

} // namespace
} // namespace varonel::testing
