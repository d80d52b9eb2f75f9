// The two scaled display types: 9 covers the screen with the picture scaled, 10 shows it whole
// on the background colour, both keeping its proportions.
#include "compose/Scaling.h"
#include "core/Wallpaper.h"
#include "native/AppFixture.h"
#include "native/ComposeFixture.h"
#include "pictures/BmpFile.h"
#include "pictures/TestPictures.h"
#include "platform/memory/MemoryThreads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace varonel::testing {
namespace {

constexpr int Fill = 9;
constexpr int Fit = 10;
const Rgb Background{58, 110, 165};

struct ScaledFixture : AppFixture {
    explicit ScaledFixture(ScreenSize screen) {
        os.desktop.Screen = screen;
        os.desktop.Background = L"58 110 165";
        app.State.CurrentFile = L"C:\\Pictures\\photo.bmp";
    }
    void Picture(const Image& image) { os.files.Put(app.State.CurrentFile, BmpBytes(image)); }
    void Picture(const std::string& bytes, const wchar_t* name) {
        app.State.CurrentFile = std::wstring(L"C:\\Pictures\\") + name;
        os.files.Put(app.State.CurrentFile, bytes);
    }
    std::optional<Image> Compose(int type, int point) {
        app.State.WallType = type;
        app.State.WallPoint = point;
        if (ComposeCurrent(app.Os, app.State.Choice(), app.State.Options(),
                           app.State.LastComposed) != Composed::Saved)
            return std::nullopt;
        return ComposedPicture();
    }
};

TEST(ScaledTypes, ScaleByTheLargerOrSmallerRatioAndPlaceByThePosition) {
    const struct {
        ScaleTo Mode;
        PictureSize Screen, Picture;
        int Point;
        ScaledPlacement Want;
    } cases[] = {
        // Landscape on a square screen: covering cuts the sides, fitting leaves bands.
        {ScaleTo::Cover, {100, 100}, {400, 200}, 0, {200, 100, {0, 0}}},
        {ScaleTo::Cover, {100, 100}, {400, 200}, 4, {200, 100, {-50, 0}}},
        {ScaleTo::Cover, {100, 100}, {400, 200}, 8, {200, 100, {-100, 0}}},
        {ScaleTo::Fit, {100, 100}, {400, 200}, 0, {100, 50, {0, 0}}},
        {ScaleTo::Fit, {100, 100}, {400, 200}, 4, {100, 50, {0, 25}}},
        {ScaleTo::Fit, {100, 100}, {400, 200}, 8, {100, 50, {0, 50}}},
        // Portrait on a landscape screen, scaled up.
        {ScaleTo::Cover, {1024, 768}, {300, 400}, 7, {1024, 1365, {0, -597}}},
        {ScaleTo::Cover, {1024, 768}, {300, 400}, 1, {1024, 1365, {0, 0}}},
        {ScaleTo::Fit, {1024, 768}, {300, 400}, 4, {576, 768, {224, 0}}},
        {ScaleTo::Fit, {1024, 768}, {300, 400}, 5, {576, 768, {448, 0}}},
        // Landscape on a portrait screen: an odd overflow's half goes to the even neighbour.
        {ScaleTo::Cover, {768, 1024}, {400, 300}, 4, {1365, 1024, {-298, 0}}},
        {ScaleTo::Cover, {768, 1024}, {400, 300}, 3, {1365, 1024, {0, 0}}},
        {ScaleTo::Fit, {768, 1024}, {400, 300}, 4, {768, 576, {0, 224}}},
        {ScaleTo::Fit, {768, 1024}, {400, 300}, 6, {768, 576, {0, 448}}},
        // The screen's own proportions: both modes fill it exactly.
        {ScaleTo::Cover, {1024, 768}, {2048, 1536}, 8, {1024, 768, {0, 0}}},
        {ScaleTo::Fit, {1024, 768}, {2048, 1536}, 8, {1024, 768, {0, 0}}},
        // A single pixel, and a single column.
        {ScaleTo::Cover, {1024, 768}, {1, 1}, 4, {1024, 1024, {0, -128}}},
        {ScaleTo::Fit, {1024, 768}, {1, 1}, 4, {768, 768, {128, 0}}},
        {ScaleTo::Cover, {1024, 768}, {1, 50}, 4, {1024, 51200, {0, -25216}}},
        {ScaleTo::Fit, {1024, 768}, {1, 50}, 4, {15, 768, {504, 0}}},
        {ScaleTo::Fit, {1024, 768}, {1, 5000}, 2, {1, 768, {1023, 0}}},
        // A scaled side rounds to the nearest pixel: 2 * 1024 / 3 = 682.7.
        {ScaleTo::Fit, {1024, 768}, {3, 2}, 4, {1024, 683, {0, 42}}},
    };
    for (const auto& c : cases) {
        const auto got = PlaceScaled(c.Mode, c.Screen.Width, c.Screen.Height, c.Picture.Width,
                                     c.Picture.Height, static_cast<Position>(c.Point));
        ASSERT_TRUE(got);
        const std::string what =
            (c.Mode == ScaleTo::Cover ? "cover " : "fit ") + std::to_string(c.Picture.Width) + "x" +
            std::to_string(c.Picture.Height) + " on " + std::to_string(c.Screen.Width) + "x" +
            std::to_string(c.Screen.Height) + " at " + std::to_string(c.Point);
        EXPECT_EQ(got->Width, c.Want.Width) << what;
        EXPECT_EQ(got->Height, c.Want.Height) << what;
        EXPECT_EQ(got->At.X, c.Want.At.X) << what;
        EXPECT_EQ(got->At.Y, c.Want.At.Y) << what;
    }
}

// A picture of 4 x 3 flat blocks, each its own colour.
Rgb BlockColour(int column, int row) {
    return {static_cast<std::uint8_t>(30 + 60 * column), static_cast<std::uint8_t>(40 + 80 * row),
            static_cast<std::uint8_t>(200 - 40 * column)};
}
Image FlatBlocks(int width, int height) {
    Image image(width, height);
    image.ClearPadding();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, BlockColour(x * 4 / width, y * 3 / height));
    return image;
}

// How far a source coordinate lies from the nearest edge between two blocks, in source pixels.
double FromBlockEdge(double u, int size, int blocks) {
    double nearest = 1e9;
    for (int k = 1; k < blocks; ++k)
        nearest = std::min(nearest, std::abs(u - static_cast<double>(k) * size / blocks));
    return nearest;
}

// Every screen pixel is the block that the scaled picture puts there, away from the edges
// between blocks (where the filter mixes them): the picture's own edges included, so a filter
// that darkens or lightens the border shows here. Outside the picture lies the background.
TEST(ScaledTypes, EachPixelShowsThePartOfThePictureItsPlaceScalesTo) {
    const struct {
        PictureSize Screen, Picture;
    } cases[] = {
        {{320, 200}, {960, 300}}, // landscape, reduced
        {{320, 200}, {120, 400}}, // portrait on landscape
        {{200, 320}, {480, 360}}, // landscape on portrait
        {{200, 320}, {60, 100}},  // portrait on portrait, enlarged
        {{320, 200}, {640, 400}}, // the screen's proportions
        {{320, 200}, {40, 30}},   // enlarged eight times
    };
    for (const auto& c : cases)
        for (const int type : {Fill, Fit})
            for (int point = 0; point < 9; ++point) {
                ScaledFixture f({c.Screen.Width, c.Screen.Height});
                f.Picture(FlatBlocks(c.Picture.Width, c.Picture.Height));
                const auto file = f.Compose(type, point);
                const std::string what = std::to_string(c.Picture.Width) + "x" +
                                         std::to_string(c.Picture.Height) + " on " +
                                         std::to_string(c.Screen.Width) + "x" +
                                         std::to_string(c.Screen.Height) + ", type " +
                                         std::to_string(type) + " at " + std::to_string(point);
                ASSERT_TRUE(file) << what;
                ASSERT_EQ(file->Size(), c.Screen) << what;
                const auto at = *PlaceScaled(type == Fill ? ScaleTo::Cover : ScaleTo::Fit,
                                             c.Screen.Width, c.Screen.Height, c.Picture.Width,
                                             c.Picture.Height, static_cast<Position>(point));
                const double fx = static_cast<double>(c.Picture.Width) / at.Width;
                const double fy = static_cast<double>(c.Picture.Height) / at.Height;
                // Lanczos-3 reaches three pixels of the coarser grid, in source pixels.
                const double reachX = 3 * std::max(1.0, fx) + 1, reachY = 3 * std::max(1.0, fy) + 1;
                int wrong = 0;
                for (int y = 0; y < c.Screen.Height; ++y)
                    for (int x = 0; x < c.Screen.Width; ++x) {
                        const Coord px = x - at.At.X, py = y - at.At.Y;
                        const bool inside = px >= 0 && py >= 0 && px < at.Width && py < at.Height;
                        const double u = (static_cast<double>(px) + 0.5) * fx;
                        const double v = (static_cast<double>(py) + 0.5) * fy;
                        if (inside && (FromBlockEdge(u, c.Picture.Width, 4) < reachX ||
                                       FromBlockEdge(v, c.Picture.Height, 3) < reachY))
                            continue;
                        const Rgb want =
                            inside ? BlockColour(static_cast<int>(u * 4 / c.Picture.Width),
                                                 static_cast<int>(v * 3 / c.Picture.Height))
                                   : Background;
                        const Rgb got = file->Pixel(x, y);
                        if (got != want && wrong++ == 0)
                            ADD_FAILURE()
                                << what << ": (" << x << ',' << y << ") shows " << int(got.R) << ','
                                << int(got.G) << ',' << int(got.B) << ", want " << int(want.R)
                                << ',' << int(want.G) << ',' << int(want.B);
                    }
            }
}

// The file is written a band of rows at a time, the band's memory used again for the next: on a
// screen of several bands, a row that the picture leaves is the background alone even where the
// band before held the picture, and the columns beside it stay the background band after band.
TEST(ScaledTypes, RowsOfLaterBandsKeepOnlyTheirOwnPixels) {
    const Rgb colour{200, 90, 40};
    const struct {
        PictureSize Picture;
        int Type;
    } cases[] = {
        {{400, 200}, Fit},  // the background above and below
        {{200, 400}, Fit},  // the background beside
        {{200, 400}, Fill}, // nothing of the background
    };
    for (const auto& c : cases)
        for (const int point : {0, 4, 8}) {
            ScaledFixture f({1200, 1200}); // about a mebibyte is 291 of its rows
            f.Picture(Image::Filled(c.Picture.Width, c.Picture.Height, colour));
            const auto file = f.Compose(c.Type, point);
            ASSERT_TRUE(file);
            const auto at =
                *PlaceScaled(c.Type == Fill ? ScaleTo::Cover : ScaleTo::Fit, 1200, 1200,
                             c.Picture.Width, c.Picture.Height, static_cast<Position>(point));
            Image want = Image::Filled(1200, 1200, Background);
            for (int y = 0; y < 1200; ++y)
                for (int x = 0; x < 1200; ++x)
                    if (x >= at.At.X && x < at.At.X + at.Width && y >= at.At.Y &&
                        y < at.At.Y + at.Height)
                        want.SetPixel(x, y, colour);
            EXPECT_EQ(Difference(*file, want), "") << c.Picture.Width << "x" << c.Picture.Height
                                                   << ", type " << c.Type << " at " << point;
        }
}

TEST(ScaledTypes, PictureOfTheScreensSizeIsCopiedUnchanged) {
    const Image picture = Gradient(320, 200);
    for (const int type : {Fill, Fit})
        for (const int point : {0, 4, 8}) {
            ScaledFixture f({320, 200});
            f.Picture(picture);
            const auto file = f.Compose(type, point);
            ASSERT_TRUE(file);
            EXPECT_EQ(Difference(*file, picture), "") << type << " at " << point;
        }
}

// One-pixel stripes shrunk by a factor that is no whole number: a filter that samples instead of
// averaging shows beats, one that averages the stored values instead of light gives a mid grey
// far too dark (128 instead of 188). Within the filter's reach of the picture's sides the taps
// that would fall beside it are missing, and stripes there keep some of their contrast.
TEST(ScaledTypes, FineStripesShrinkToTheirAverageLightWithoutBeats) {
    Image stripes(1000, 625); // the screen's proportions: 3.125 times the screen
    stripes.ClearPadding();
    for (int y = 0; y < stripes.Height(); ++y)
        for (int x = 0; x < stripes.Width(); ++x)
            stripes.SetPixel(x, y, (x + y / 7) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    for (const int type : {Fill, Fit}) {
        ScaledFixture f({320, 200});
        f.Picture(stripes);
        const auto file = f.Compose(type, 4);
        ASSERT_TRUE(file);
        int lowest = 255, highest = 0;
        for (int y = 3; y < file->Height() - 3; ++y)
            for (int x = 3; x < file->Width() - 3; ++x) {
                const Rgb p = file->Pixel(x, y);
                lowest = std::min<int>(lowest, p.G);
                highest = std::max<int>(highest, p.G);
            }
        EXPECT_GE(lowest, 185) << type;
        EXPECT_LE(highest, 191) << type;
    }
}

// No light is negative, and the filter's first pass may not hand its negative lobes on: every other
// column is a grey, the rest black with a thin white band across, whose lobes above and below it
// undershoot black in the pass down. Clipped to black there, each screen pixel keeps at least
// half the grey's light, the average of grey and black; passed on, the lobes darken the stripes'
// average beside the band below that.
TEST(ScaledTypes, LightClippedToBlackBetweenThePassesDarkensNothing) {
    const auto light = [](int byte) {
        const double s = byte / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    constexpr std::uint8_t Grey = 124; // about a fifth of white's light
    Image picture(1000, 625);          // 3.125 times the screen
    picture.ClearPadding();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const bool band = y >= 300 && y < 303;
            const std::uint8_t v = x % 2 ? Grey : band ? 255 : 0;
            picture.SetPixel(x, y, {v, v, v});
        }
    for (const int type : {Fill, Fit}) {
        ScaledFixture f({320, 200});
        f.Picture(picture);
        const auto file = f.Compose(type, 4);
        ASSERT_TRUE(file);
        double darkest = 1;
        for (int y = 3; y < file->Height() - 3; ++y)
            for (int x = 3; x < file->Width() - 3; ++x)
                darkest = std::min(darkest, light(file->Pixel(x, y).G));
        // The stripes' average varies by a percent or so, as in the test above.
        EXPECT_GE(darkest, 0.98 * light(Grey) / 2) << type;
    }
}

// A picture with something different in every pixel and channel.
Image Rings(int width, int height) {
    Image picture(width, height);
    picture.ClearPadding();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const auto ring =
                static_cast<std::uint8_t>(127.5 + 127.5 * std::cos(0.002 * (x * x + y * y)));
            picture.SetPixel(x, y,
                             {ring, static_cast<std::uint8_t>(x % 2 * 255),
                              static_cast<std::uint8_t>(y * 255 / (height - 1))});
        }
    return picture;
}

// The filter runs on eight floats an instruction where the processor has AVX2 and on four where
// it has not: the same sums in the same order, so the same file, shrunk and enlarged, whole and
// cut, with columns left over beyond the kernels' groups of four and eight pixels.
TEST(ScaledTypes, WideAndNarrowKernelsGiveTheSameFile) {
    if (!UseWideKernels(true))
        GTEST_SKIP() << "no AVX2 here";
    const Image picture = Rings(701, 433);
    for (const ScreenSize screen : {ScreenSize{317, 203}, ScreenSize{1021, 767}})
        for (const int type : {Fill, Fit}) {
            std::optional<Image> files[2];
            for (const bool wide : {true, false}) {
                UseWideKernels(wide);
                ScaledFixture f(screen);
                f.Picture(picture);
                files[wide ? 0 : 1] = f.Compose(type, 4);
            }
            UseWideKernels(true);
            ASSERT_TRUE(files[0] && files[1]);
            EXPECT_EQ(Difference(*files[0], *files[1]), "") << type << " on " << screen.Width;
        }
}

// With a second thread making the canvas rows, the file is the one thread's byte for byte:
// shrunk (the rows handed on going many times round) and enlarged, in a file of many bands.
TEST(ScaledTypes, ASecondThreadGivesTheSameFile) {
    const std::string rings = BmpBytes(Rings(1500, 1000));
    const struct {
        int Type;
        ScreenSize Screen;
        const std::string Picture;
    } cases[] = {
        {Fill, {1021, 767}, rings},
        {Fit, {767, 1021}, rings},
        {Fit, {1600, 1200}, BmpBytes(Rings(1301, 817))},
    };
    for (const auto& c : cases) {
        std::optional<Image> files[2];
        for (const bool shared : {false, true}) {
            MemoryPlatform os;
            os.files.Put(L"C:\\picture", c.Picture);
            const CompositionRequest request{L"C:\\picture", static_cast<DisplayType>(c.Type),
                                             Position::Centre, L"C:\\wallpaper.bmp"};
            ASSERT_EQ(ComposeWallpaper(request, {os.pictures, c.Screen, Background,
                                                 shared ? &os.threads : nullptr}),
                      Composed::Saved);
            const auto bytes = os.files.Get(request.Bitmap);
            ASSERT_TRUE(bytes);
            files[shared] = bmp::Decode(*bytes);
        }
        ASSERT_TRUE(files[0] && files[1]);
        EXPECT_EQ(Difference(*files[1], *files[0]), "") << c.Type << " on " << c.Screen.Width;
    }
}

// A canvas of rows in memory, of which rows from `Lost` on cannot be had.
struct RowsInMemory final : CanvasRows {
    Image Canvas;
    int Lost;
    RowsInMemory(int width, int height, int lost)
        : Canvas(Image::Filled(width, height, Background)), Lost(lost) {}
    PictureSize Size() const override { return Canvas.Size(); }
    std::uint8_t* Row(int y) override { return y < Lost ? Canvas.Row(y) : nullptr; }
};

// Shared with a second thread, whether the rows come from the decoder or one by one (a turned
// photo's), a drawing draws what one thread draws, and still ends when the canvas's rows cannot
// be had or the decoder's rows stop coming: it says it is not complete, without waiting for ever.
TEST(ScaledTypes, ASharedDrawingDrawsAndEndsAsOnOneThread) {
    const Image picture = Rings(900, 600);
    const auto placement = PlaceScaled(ScaleTo::Cover, 300, 200, 900, 600, Position::Centre);
    ASSERT_TRUE(placement);
    const struct {
        int Lost;  // the first canvas row not had
        int Given; // source rows handed, of 600
    } cases[] = {{200, 600}, {0, 600}, {120, 600}, {200, 300}, {200, 0}, {50, 400}};
    for (const bool oneByOne : {false, true})
        for (const auto& c : cases) {
            RowsInMemory canvases[] = {{300, 200, c.Lost}, {300, 200, c.Lost}};
            bool complete[2] = {};
            MemoryThreads threads;
            for (const bool shared : {false, true}) {
                ScaledDrawing drawing(picture.Size(), *placement, canvases[shared],
                                      shared ? &threads : nullptr);
                ASSERT_EQ(drawing.RowCount(), 600);
                if (oneByOne)
                    for (int y = 0; y < c.Given; ++y)
                        drawing.TakeRow(y, picture.Row(y));
                else
                    HandRows(drawing, 0, c.Given, [&](int i, std::uint8_t* place) {
                        std::memcpy(place, picture.Row(i), 3 * 900);
                    });
                complete[shared] = drawing.Complete();
            }
            const std::string name = std::to_string(c.Lost) + " " + std::to_string(c.Given) +
                                     (oneByOne ? " one by one" : "");
            EXPECT_EQ(complete[0], c.Lost == 200 && c.Given == 600) << name;
            EXPECT_EQ(complete[1], complete[0]) << name;
            EXPECT_EQ(Difference(canvases[1].Canvas, canvases[0].Canvas), "") << name;
        }
}

// A photo stored turned is scaled upright; a JPEG larger than needed is decoded reduced and
// scaled from there.
TEST(ScaledTypes, TurnedAndReducedJpegsScaleTheUprightPicture) {
    ScaledFixture f({1024, 768});
    f.Picture(WithExifOrientation(TestPicture("turned-6.jpg"), 6, false), L"turned.jpg");
    const auto file = f.Compose(Fit, 4);
    ASSERT_TRUE(file);
    // Upright 48 x 32: 1024 x 683 at (0, 42); stored 32 x 48 it would be 512 x 768.
    EXPECT_EQ(file->Pixel(512, 20), Background);
    EXPECT_NE(file->Pixel(10, 384), Background);
    for (int i = 0; i < 6; ++i) {
        const Rgb got = file->Pixel(1024 * (2 * (i % 3) + 1) / 6, 42 + 683 * (2 * (i / 3) + 1) / 4);
        const Rgb want = BlockColours[static_cast<std::size_t>(i)];
        EXPECT_NEAR(got.R, want.R, 12) << "block " << i;
        EXPECT_NEAR(got.G, want.G, 12) << "block " << i;
        EXPECT_NEAR(got.B, want.B, 12) << "block " << i;
    }

    ScaledFixture g({100, 100});
    g.Picture(TestPicture("flat420.jpg"), L"flat.jpg"); // 1001 x 999
    const auto flat = g.Compose(Fill, 4);
    ASSERT_TRUE(flat);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb p = flat->Pixel(x, y);
            ASSERT_NEAR(p.R, 90, 2) << x << ',' << y;
            ASSERT_NEAR(p.G, 120, 2) << x << ',' << y;
            ASSERT_NEAR(p.B, 150, 2) << x << ',' << y;
        }
}

TEST(ScaledTypes, TransparentPicturesShowTheBackgroundColourThrough) {
    const auto mixed = [](Rgb c, Rgb under, int alpha) {
        const auto mix = [alpha](int a, int b) {
            return static_cast<std::uint8_t>((a * alpha + b * (255 - alpha) + 127) / 255);
        };
        return Rgb{mix(c.R, under.R), mix(c.G, under.G), mix(c.B, under.B)};
    };
    for (const int type : {Fill, Fit}) {
        ScaledFixture f({480, 320}); // ten times the 48 x 32 picture
        f.Picture(TestPicture("png-alpha.png"), L"clear.png");
        const auto file = f.Compose(type, 4);
        ASSERT_TRUE(file);
        for (int i = 0; i < 6; ++i) {
            const Rgb got = file->Pixel(160 * (i % 3) + 80, 160 * (i / 3) + 80);
            const Rgb block = BlockColours[static_cast<std::size_t>(i)];
            const Rgb want = i == 1 ? Background : i == 0 ? mixed(block, Background, 128) : block;
            EXPECT_NEAR(got.R, want.R, 1) << "type " << type << " block " << i;
            EXPECT_NEAR(got.G, want.G, 1) << "type " << type << " block " << i;
            EXPECT_NEAR(got.B, want.B, 1) << "type " << type << " block " << i;
        }
    }
}

} // namespace
} // namespace varonel::testing
