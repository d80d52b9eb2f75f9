#include "core/Wallpaper.h"
#include "native/AppFixture.h"
#include "native/ComposeFixture.h"
#include "pictures/TestPictures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace varonel::testing {
namespace {

const std::wstring Photo = L"C:\\Pictures\\photo.bmp";
const std::string EarlierBmp = BmpBytes(Image::Filled(3, 2, {1, 2, 3}));

struct ComposeFixture : AppFixture {
    ComposeFixture() {
        os.desktop.Background = L"58 110 165";
        app.State.CurrentFile = Photo;
        os.files.Put(app.State.BmpPath, EarlierBmp);
    }
    void Picture(const Image& image) { os.files.Put(Photo, BmpBytes(image)); }
    Composed Compose(int type, int point) {
        app.State.WallType = type;
        app.State.WallPoint = point;
        return ComposeCurrent(app.Os, app.State.Choice(), app.State.Options(),
                              app.State.LastComposed);
    }
    std::optional<Image> File() {
        const auto bytes = os.files.Get(app.State.BmpPath);
        return bytes ? bmp::Decode(*bytes) : std::nullopt;
    }
    std::string ComposedBytes() { return os.files.Get(app.State.BmpPath).value_or(""); }
};

Coord FloorDiv(Coord a, Coord b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// What the desktop should show at screen point (x, y) for a picture placed at `at`, told by
// the meaning of each display type: which picture-sized cell, counted from the placed copy,
// holds a copy.
Rgb Expected(int type, Offsets at, const Image& picture, Rgb background, int x, int y) {
    const Coord w = picture.Width();
    const Coord h = picture.Height();
    const Coord column = FloorDiv(x - at.X, w);
    const Coord row = FloorDiv(y - at.Y, h);
    const bool copy = [&] {
        switch (type) {
        case 0:
            return column == 0 && row == 0;
        case 1:
            return true;
        case 3:
            return (column + row) % 2 == 0;
        case 4:
            return (column + row) % 2 != 0;
        case 5:
            return column == 0;
        case 6:
            return row == 0;
        case 7:
            return column % 2 == 0;
        case 8:
            return row % 2 == 0;
        }
        return false;
    }();
    return copy ? picture.Pixel(static_cast<int>(x - at.X - column * w),
                                static_cast<int>(y - at.Y - row * h))
                : background;
}

// Every type at every position, followed through to the screen: the file is shown once
// (type 0) or tiled from the top-left corner (the others), as the desktop is told to.
TEST(ComposeWallpaper, EveryTypeAndPositionShowsItsLayoutOnTheScreen) {
    constexpr int W = 171, H = 111, w = 50, h = 30; // odd spare room: halves to round
    const Image picture = Gradient(w, h);
    const struct {
        int Type, FileWidth, FileHeight;
    } types[] = {{0, W, H}, {1, w, h},     {3, 2 * w, 2 * h}, {4, 2 * w, 2 * h},
                 {5, W, h}, {6, 2 * w, H}, {7, 2 * w, 2 * h}, {8, 2 * w, 2 * h}};
    for (const auto& t : types) {
        for (int point = 0; point < 9; ++point) {
            ComposeFixture f;
            f.os.desktop.Screen = {W, H};
            f.Picture(picture);
            ASSERT_EQ(f.Compose(t.Type, point), Composed::Saved) << t.Type << '/' << point;
            const auto file = f.File();
            ASSERT_TRUE(file) << t.Type << '/' << point;
            ASSERT_EQ(file->Width(), t.FileWidth) << t.Type << '/' << point;
            ASSERT_EQ(file->Height(), t.FileHeight) << t.Type << '/' << point;

            const Offsets at{static_cast<Coord>(std::nearbyint((point % 3) * (W - w) / 2.0)),
                             static_cast<Coord>(std::nearbyint((point / 3) * (H - h) / 2.0))};
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const Rgb shown = file->Pixel(x % file->Width(), y % file->Height());
                    const Rgb want = Expected(t.Type, at, picture, Sky, x, y);
                    if (shown != want && wrong++ == 0)
                        ADD_FAILURE()
                            << "type " << t.Type << " position " << point << ": (" << x << ',' << y
                            << ") shows " << Text(shown) << ", want " << Text(want);
                }
        }
    }
}

TEST(ComposeWallpaper, EnlargedTypeSavesThePictureItself) {
    const Image picture = Gradient(50, 30);
    for (int point : {0, 4, 8}) {
        ComposeFixture f;
        f.os.desktop.Background = L"255 0 0";
        f.Picture(picture);
        ASSERT_EQ(f.Compose(2, point), Composed::Saved);
        const auto file = f.File();
        ASSERT_TRUE(file);
        EXPECT_EQ(Difference(*file, picture), "") << point;
    }
}

// Each change opens the picture once. Where the file is the picture's shown part as it is (the
// enlarged type, and a layout whose one copy fills the canvas), that part goes to the file
// band by band as it is decoded, and neither a canvas nor the part is ever held.
TEST(ComposeWallpaper, OneOpeningPerChangeAndBandsWhereTheFileIsThePartItself) {
    const Image large = Gradient(1200, 900); // larger than the 1024 x 768 screen
    const Image small = Gradient(300, 200);
    const struct {
        int Type;
        const Image& Picture;
        bool InBands;
        PictureRect Part; // of the picture, that the file shows when in bands
    } cases[] = {
        {2, large, true, {0, 0, 1200, 900}},
        {2, small, true, {0, 0, 300, 200}},
        {0, large, true, {88, 66, 1024, 768}},
        {5, large, true, {88, 66, 1024, 768}},
        {1, large, true, {88, 66, 1024, 768}},
        {0, small, false, {}},
        {3, small, false, {}},
    };
    for (const auto& c : cases) {
        const std::string what =
            "type " + std::to_string(c.Type) + ", " + std::to_string(c.Picture.Width()) + " wide";
        ComposeFixture f;
        f.Picture(c.Picture);
        ASSERT_EQ(f.Compose(c.Type, 4), Composed::Saved) << what;
        EXPECT_EQ(f.os.pictures.Opened, 1) << what;
        EXPECT_EQ(f.os.pictures.Saves, 1) << what;
        EXPECT_EQ(f.os.pictures.SavesInBands, c.InBands ? 1 : 0) << what;
        if (!c.InBands)
            continue;
        const auto file = f.File();
        ASSERT_TRUE(file) << what;
        Image want(c.Part.Width, c.Part.Height);
        for (int y = 0; y < c.Part.Height; ++y)
            for (int x = 0; x < c.Part.Width; ++x)
                want.SetPixel(x, y, c.Picture.Pixel(c.Part.X + x, c.Part.Y + y));
        want.ClearPadding();
        EXPECT_EQ(Difference(*file, want), "") << what;
    }
}

TEST(ComposeWallpaper, BackgroundFillsWhatThePictureLeaves) {
    const struct {
        std::optional<std::wstring> Text;
        Rgb Colour;
    } cases[] = {
        {L"58 110 165", {58, 110, 165}},
        {std::nullopt, {0, 0, 0}},
        {L"58,110,165", {0, 0, 0}},
        {L"300 -5 128", {255, 0, 128}},
    };
    for (const auto& c : cases) {
        ComposeFixture f;
        f.os.desktop.Background = c.Text;
        f.Picture(Gradient(300, 200));
        ASSERT_EQ(f.Compose(0, 0), Composed::Saved);
        const auto file = f.File();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Pixel(1023, 767), c.Colour) << ::testing::PrintToString(c.Text);
        EXPECT_EQ(file->Pixel(299, 199), GradientPixel(299, 199));
    }
}

TEST(ComposeWallpaper, PictureThatCannotBeLoadedLeavesTheEarlierFile) {
    const std::string whole = BmpBytes(Gradient(30, 20));
    const struct {
        const char* Name;
        std::optional<std::string> Bytes;
    } cases[] = {
        {"missing", std::nullopt},
        {"zero bytes", std::string()},
        {"damaged", std::string("BM\x01\x02garbage that is no bitmap at all", 36)},
        {"truncated", whole.substr(0, whole.size() / 2)},
        // A few hundred bytes claiming a picture beyond any wallpaper, or one within the limit
        // whose data cannot fill it.
        {"65500 x 65500", WithFrameSize(TestPicture("baseline.jpg"), 65500, 65500)},
        {"26000 x 26000", WithFrameSize(TestPicture("baseline.jpg"), 26000, 26000)},
        {"8000 x 8000", WithFrameSize(TestPicture("baseline.jpg"), 8000, 8000)},
        {"progressive", WithFrameSize(TestPicture("progressive.jpg"), 26000, 26000)},
    };
    for (const auto& c : cases) {
        for (int type = 0; type < 9; ++type) {
            ComposeFixture f;
            if (c.Bytes)
                f.os.files.Put(Photo, *c.Bytes);
            EXPECT_EQ(f.Compose(type, 4), Composed::NotSaved) << c.Name << ", type " << type;
            EXPECT_EQ(f.os.pictures.Saves, 0) << c.Name << ", type " << type;
            EXPECT_EQ(f.ComposedBytes(), EarlierBmp) << c.Name << ", type " << type;
        }
    }
}

TEST(ComposeWallpaper, NothingIsWrittenWhenACopyOrTheWriteFails) {
    {
        SCOPED_TRACE("a canvas too large for a bitmap fails its first copy");
        ComposeFixture f;
        f.os.desktop.Screen = {40000, 20000};
        f.Picture(Gradient(30, 20));
        EXPECT_EQ(f.Compose(0, 4), Composed::NotSaved);
        EXPECT_EQ(f.os.pictures.Saves, 0);
        EXPECT_EQ(f.ComposedBytes(), EarlierBmp);
    }
    for (int type : {0, 2, 3}) {
        SCOPED_TRACE("the write fails, type " + std::to_string(type));
        ComposeFixture f;
        f.Picture(Gradient(30, 20));
        f.os.files.FailWritesTo(f.app.State.BmpPath);
        EXPECT_EQ(f.Compose(type, 4), Composed::NotSaved);
        EXPECT_EQ(f.ComposedBytes(), EarlierBmp);
    }
}

// A transparent picture shows the desktop's background colour through its clear parts and a mix
// of the two through its half transparent ones, whichever way the type draws it: on a canvas
// (type 0), written as it is (type 1 at the top-left corner: one tile), or as the picture
// itself (type 2).
TEST(ComposeWallpaper, TransparentPicturesShowTheBackgroundColourThrough) {
    const auto mixed = [](Rgb c, Rgb under, int alpha) {
        const auto mix = [alpha](int a, int b) {
            return static_cast<std::uint8_t>((a * alpha + b * (255 - alpha) + 127) / 255);
        };
        return Rgb{mix(c.R, under.R), mix(c.G, under.G), mix(c.B, under.B)};
    };
    const struct {
        const char* file;
        int half;  // the block at 50 %, -1 for none
        int clear; // the block at 0 %
    } pictures[] = {{"png-alpha.png", 0, 1}, {"gif-transparent.gif", -1, 2}};
    for (const auto& p : pictures) {
        for (const int type : {0, 1, 2}) {
            SCOPED_TRACE(std::string(p.file) + ", type " + std::to_string(type));
            ComposeFixture f;
            f.app.State.CurrentFile = L"C:\\Pictures\\clear.png";
            f.os.files.Put(f.app.State.CurrentFile, TestPicture(p.file));
            ASSERT_EQ(f.Compose(type, 0), Composed::Saved);
            const auto file = f.File();
            ASSERT_TRUE(file);
            for (int i = 0; i < 6; ++i) {
                const Rgb got = file->Pixel(16 * (i % 3) + 8, 16 * (i / 3) + 8);
                const Rgb block = BlockColours[static_cast<std::size_t>(i)];
                const Rgb want = i == p.clear ? Sky : i == p.half ? mixed(block, Sky, 128) : block;
                EXPECT_NEAR(got.R, want.R, 1) << "block " << i;
                EXPECT_NEAR(got.G, want.G, 1) << "block " << i;
                EXPECT_NEAR(got.B, want.B, 1) << "block " << i;
            }
        }
    }
}

TEST(ComposeWallpaper, TypeWithoutLayoutWritesNothing) {
    for (int type : {-1, 11, 42}) {
        ComposeFixture f;
        f.Picture(Gradient(30, 20));
        EXPECT_EQ(f.Compose(type, 4), Composed::NotSaved) << type;
        EXPECT_EQ(f.os.pictures.Saves, 0) << type;
        EXPECT_EQ(f.ComposedBytes(), EarlierBmp) << type;
    }
}

} // namespace
} // namespace varonel::testing
