#include "core/Wallpaper.h"
#include "native/AppFixture.h"
#include "native/ComposeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace varonel::testing {
namespace {

const std::wstring Photo = L"C:\\Pictures\\photo.bmp";
const std::wstring Second = L"C:\\Pictures\\second.bmp";
const std::wstring Third = L"C:\\Pictures\\third.bmp";

struct Arrangement {
    const char* name;
    std::vector<Monitor> monitors;
};

// Side by side of different sizes; one left of and below the primary; one in portrait, above
// the primary's top; three; two of one size.
const Arrangement Arrangements[] = {
    {"side by side", {{0, 0, 200, 150, true}, {200, 0, 160, 120, false}}},
    {"left and below", {{0, 0, 200, 150, true}, {-160, 100, 160, 120, false}}},
    {"portrait", {{0, 0, 200, 150, true}, {200, -20, 90, 160, false}}},
    {"three", {{0, 0, 200, 150, true}, {-120, 0, 120, 90, false}, {200, 30, 100, 180, false}}},
    // Two alike, one lower: one composition for both, whose rows meet others of it.
    {"alike, one lower", {{0, 0, 200, 150, true}, {200, 40, 200, 150, false}}},
};

struct MonitorsFixture : ::testing::Test, AppFixture {
    MonitorsFixture() {
        os.desktop.Background = L"58 110 165";
        app.State.CurrentFile = Photo;
    }
    std::vector<std::wstring> others;
    Composed Compose() {
        WallpaperChoice choice = app.State.Choice();
        choice.OtherMonitorFiles = others;
        return ComposeCurrent(app.Os, choice, app.State.Options(), app.State.LastComposed);
    }
    std::optional<Image> File() {
        const auto bytes = os.files.Get(app.State.BmpPath);
        return bytes ? bmp::Decode(*bytes) : std::nullopt;
    }
};

// What a desktop of one screen w x h shows of a single-screen file: a screen-sized file once,
// a tile tiled from the corner.
Image ShownAlone(const Image& file, int w, int h) {
    Image shown(w, h);
    shown.ClearPadding();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            shown.SetPixel(x, y, file.Pixel(x % file.Width(), y % file.Height()));
    return shown;
}

// The single-screen composition of a monitor's size, as that screen alone would show it. Type
// 2's file is the picture itself, which the desktop stretches smoothly over the screen: that
// stretch is the picture scaled to the screen's size as the scaled types scale it.
Image AloneOnMonitor(const Image& picture, int type, int point, const Monitor& m) {
    AppFixture alone;
    alone.os.desktop.Background = L"58 110 165";
    alone.os.desktop.Screen = {m.Width, m.Height};
    alone.os.files.Put(Photo, BmpBytes(picture));
    alone.app.State.CurrentFile = Photo;
    alone.app.State.WallType = type;
    alone.app.State.WallPoint = point;
    const CompositionServices screen{alone.os.pictures, {m.Width, m.Height}, Sky};
    EXPECT_EQ(type == 2 ? ComposeStretched({Photo, DisplayType::Enlarged, Position::TopLeft,
                                            alone.app.State.BmpPath},
                                           screen)
                        : ComposeCurrent(alone.app.Os, alone.app.State.Choice(),
                                         alone.app.State.Options(), alone.app.State.LastComposed),
              Composed::Saved);
    const auto file = bmp::Decode(*alone.os.files.Get(alone.app.State.BmpPath));
    return ShownAlone(*file, m.Width, m.Height);
}

Image Cut(const Image& image, int x, int y, int w, int h) {
    Image part(w, h);
    part.ClearPadding();
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            part.SetPixel(column, row, image.Pixel(x + column, y + row));
    return part;
}

bool OnSomeMonitor(const std::vector<Monitor>& monitors, int x, int y) {
    for (const Monitor& m : monitors)
        if (x >= m.Left && x < m.Left + m.Width && y >= m.Top && y < m.Top + m.Height)
            return true;
    return false;
}

// Every monitor's rectangle of the spanned file is that monitor's own composition, for every
// type and position, pictures smaller and larger than the monitors; the rest is background.
TEST_F(MonitorsFixture, EachMonitorShowsItsOwnCompositionOfTheSpannedFile) {
    const Image pictures[] = {Gradient(130, 90), Gradient(260, 170)};
    for (const Arrangement& a : Arrangements) {
        os.desktop.MonitorList = a.monitors;
        const Monitor bounds = BoundingRectangle(a.monitors);
        for (const Image& picture : pictures) {
            os.files.Put(Photo, BmpBytes(picture));
            for (int type = 0; type <= 10; ++type)
                for (int point = 0; point <= 8; ++point) {
                    SCOPED_TRACE(::testing::Message() << a.name << ", picture " << picture.Width()
                                                      << ", type " << type << '/' << point);
                    app.State.WallType = type;
                    app.State.WallPoint = point;
                    ASSERT_EQ(Compose(), Composed::Saved);
                    const auto file = File();
                    ASSERT_TRUE(file);
                    ASSERT_EQ(file->Size(), (PictureSize{bounds.Width, bounds.Height}));
                    // Put together piece by piece, it is still the one file of those pixels:
                    // its headers, and every row's padding zero.
                    ASSERT_TRUE(*os.files.Get(app.State.BmpPath) == BmpBytes(*file))
                        << "the headers or a row's padding differ";
                    for (const Monitor& m : a.monitors)
                        ASSERT_EQ(Difference(Cut(*file, m.Left - bounds.Left, m.Top - bounds.Top,
                                                 m.Width, m.Height),
                                             AloneOnMonitor(picture, type, point, m)),
                                  "")
                            << "monitor at " << m.Left << ',' << m.Top;
                    for (int y = 0; y < bounds.Height; ++y)
                        for (int x = 0; x < bounds.Width; ++x)
                            if (!OnSomeMonitor(a.monitors, x + bounds.Left, y + bounds.Top)) {
                                ASSERT_EQ(file->Pixel(x, y), Sky) << x << ',' << y;
                            }
                }
        }
    }
}

// Type 2 on several monitors is what one screen shows of it: the picture stretched smoothly.
// Where a monitor has the picture's proportions, stretching it is scaling it to cover or to fit
// that monitor, which the scaled types do on a screen of its size; a nearest-pixel stretch would
// differ wherever the picture is shrunk or enlarged.
TEST_F(MonitorsFixture, TypeTwoStretchesEachMonitorAsTheScaledTypesScaleTheWholePicture) {
    const Image picture = Gradient(240, 180);
    os.files.Put(Photo, BmpBytes(picture));
    // The picture's own size, shrunk, enlarged; at negative coordinates too.
    const std::vector<Monitor> monitors{
        {0, 0, 240, 180, true}, {240, 30, 160, 120, false}, {-320, -40, 320, 240, false}};
    os.desktop.MonitorList = monitors;
    const Monitor bounds = BoundingRectangle(monitors);
    for (const SystemVersion version : {SystemVersion{10, 0}, SystemVersion{6, 1}}) {
        os.desktop.System = version;
        app.State.WallType = 2;
        app.State.WallPoint = 8;
        ASSERT_EQ(Compose(), Composed::Saved);
        const auto file = File();
        ASSERT_TRUE(file);
        const auto mod = [](int v, int n) { return ((v % n) + n) % n; };
        for (const Monitor& m : monitors)
            for (const int scaled : {9, 10}) {
                const Image want = AloneOnMonitor(picture, scaled, 4, m);
                for (int y = 0; y < m.Height; ++y)
                    for (int x = 0; x < m.Width; ++x) {
                        // Spanned from the rectangle's corner, or tiled from the primary's.
                        const int fx = version.Major == 10 ? m.Left + x - bounds.Left
                                                           : mod(m.Left + x, bounds.Width);
                        const int fy = version.Major == 10 ? m.Top + y - bounds.Top
                                                           : mod(m.Top + y, bounds.Height);
                        ASSERT_EQ(file->Pixel(fx, fy), want.Pixel(x, y))
                            << version.Major << ": monitor at " << m.Left << ',' << m.Top
                            << ", type " << scaled << " at " << x << ',' << y;
                    }
            }
    }
}

// Before Windows 8 the file is tiled from the primary's corner: desktop point (x, y) shows the
// file's pixel (x mod width, y mod height), which must be what the spanned file has there; and
// the spanned file holds each monitor's own composition, also where it is written in several
// runs of rows.
TEST_F(MonitorsFixture, TiledFromThePrimaryEveryPointShowsWhatTheSpanShows) {
    const Image picture = Gradient(130, 90);
    os.files.Put(Photo, BmpBytes(picture));
    std::vector<Arrangement> arrangements(std::begin(Arrangements), std::end(Arrangements));
    // Large enough for a file written in several runs of rows, and turned round across them.
    arrangements.push_back(
        {"large",
         {{0, 0, 1001, 400, true}, {-700, 150, 700, 521, false}, {1001, -90, 300, 200, false}}});
    for (const Arrangement& a : arrangements) {
        os.desktop.MonitorList = a.monitors;
        const Monitor bounds = BoundingRectangle(a.monitors);
        for (const int type : {0, 1, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << a.name << ", type " << type);
            app.State.WallType = type;
            app.State.WallPoint = 4;
            os.desktop.System = {10, 0};
            ASSERT_EQ(Compose(), Composed::Saved);
            const auto spanned = File();
            os.desktop.System = {6, 1};
            ASSERT_EQ(Compose(), Composed::Saved);
            const auto tiled = File();
            ASSERT_TRUE(spanned && tiled);
            ASSERT_EQ(tiled->Size(), spanned->Size());
            ASSERT_TRUE(*os.files.Get(app.State.BmpPath) == BmpBytes(*tiled))
                << "the headers or a row's padding differ";
            for (const Monitor& m : a.monitors)
                ASSERT_EQ(Difference(Cut(*spanned, m.Left - bounds.Left, m.Top - bounds.Top,
                                         m.Width, m.Height),
                                     AloneOnMonitor(picture, type, 4, m)),
                          "")
                    << "monitor at " << m.Left << ',' << m.Top;
            const auto mod = [](int v, int n) { return ((v % n) + n) % n; };
            for (int y = bounds.Top; y < bounds.Top + bounds.Height; ++y)
                for (int x = bounds.Left; x < bounds.Left + bounds.Width; ++x)
                    ASSERT_EQ(tiled->Pixel(mod(x, bounds.Width), mod(y, bounds.Height)),
                              spanned->Pixel(x - bounds.Left, y - bounds.Top))
                        << x << ',' << y;
        }
    }
}

// A file smaller than its monitor, shown once in the middle (as a centred style would): the rest
// of the monitor is the background, whatever the canvas held before.
TEST_F(MonitorsFixture, AFileCentredOnItsMonitorLeavesTheBackgroundAroundIt) {
    const Image picture = Gradient(40, 30);
    os.files.Put(Photo, BmpBytes(picture));
    MonitorsRequest request;
    request.Monitors = {{{0, 0, 100, 50, true}, Photo}, {{100, 0, 61, 41, false}, Photo}};
    request.Type = DisplayType::Tiled; // its file: a tile of the picture's size
    request.Shows = ScreenShows::Centred;
    request.Bitmap = app.State.BmpPath;
    ASSERT_EQ(ComposeMonitors(request, {os.pictures, {}, Sky}), Composed::Saved);
    const auto file = File();
    ASSERT_TRUE(file);
    for (const auto& [left, width, height] : {std::tuple{0, 100, 50}, std::tuple{100, 61, 41}}) {
        // The tile of a top-left placed copy is the picture itself, its corner at half the
        // difference (rounded down) from the monitor's.
        const int x0 = (width - 40) / 2, y0 = (height - 30) / 2;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inPicture = x >= x0 && x < x0 + 40 && y >= y0 && y < y0 + 30;
                const Rgb want = y >= height ? Sky
                                 : inPicture ? picture.Pixel(x - x0, y - y0)
                                             : Sky;
                ASSERT_EQ(file->Pixel(left + x, y), want) << left << ": " << x << ',' << y;
            }
    }
}

TEST_F(MonitorsFixture, RegistersSpanFromWindows8AndTilesBefore) {
    os.files.Put(Photo, BmpBytes(Gradient(40, 30)));
    os.desktop.MonitorList = Arrangements[1].monitors;
    const struct {
        SystemVersion version;
        const wchar_t* style;
        const wchar_t* tile;
    } cases[] = {
        {{6, 1}, L"0", L"1"}, {{6, 2}, L"22", L"0"}, {{6, 3}, L"22", L"0"}, {{10, 0}, L"22", L"0"}};
    for (const auto& c : cases)
        for (const int type : {0, 1, 2}) {
            os.desktop.Log.clear();
            os.desktop.System = c.version;
            app.State.WallType = type;
            ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
            EXPECT_EQ(os.desktop.Log,
                      (std::vector<std::wstring>{L"WallpaperOriginY=0", L"WallpaperOriginX=0",
                                                 std::wstring(L"WallpaperStyle=") + c.style,
                                                 std::wstring(L"TileWallpaper=") + c.tile,
                                                 L"wallpaper:C:\\Varonel\\Varonel.Bmp"}))
                << c.version.Major << '.' << c.version.Minor << " type " << type;
        }
}

TEST_F(MonitorsFixture, AMonitorWhosePictureFailsLeavesThePreviousFile) {
    os.files.Put(Photo, BmpBytes(Gradient(40, 30)));
    const std::string earlier = BmpBytes(Image::Filled(3, 2, {1, 2, 3}));
    os.files.Put(app.State.BmpPath, earlier);
    os.desktop.MonitorList = Arrangements[0].monitors;
    others = {L"C:\\Pictures\\missing.bmp"};
    EXPECT_EQ(Compose(), Composed::NotSaved);
    EXPECT_EQ(os.files.Get(app.State.BmpPath), earlier);
}

// Each monitor its own picture: the primary the chosen one, the others from the leftmost on.
TEST_F(MonitorsFixture, FurtherPicturesGoToTheOtherMonitorsByTheirLeftEdges) {
    PutPicture(Photo, 10, 10, {200, 0, 0});
    PutPicture(Second, 10, 10, {0, 200, 0});
    PutPicture(Third, 10, 10, {0, 0, 200});
    os.desktop.MonitorList = Arrangements[3].monitors; // primary, one left of it, one right
    others = {Second, Third};
    app.State.WallType = 1;
    ASSERT_EQ(Compose(), Composed::Saved);
    const auto file = File();
    ASSERT_TRUE(file);
    // Bounding rectangle from x -120: the left monitor at 0, the primary at 120, the right at 320.
    EXPECT_EQ(file->Pixel(5, 5), (Rgb{0, 200, 0}));
    EXPECT_EQ(file->Pixel(125, 5), (Rgb{200, 0, 0}));
    EXPECT_EQ(file->Pixel(325, 35), (Rgb{0, 0, 200}));
}

// A monitor added, moved or removed has the file composed again for the new arrangement,
// registered with the style that arrangement needs; the same arrangement leaves it alone.
TEST_F(MonitorsFixture, FollowsMonitorsAddedMovedAndRemoved) {
    os.files.Put(Photo, BmpBytes(Gradient(40, 30)));
    app.State.WallType = 2; // even the type the desktop stretches on one screen
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    ASSERT_EQ(File()->Size(), (PictureSize{40, 30}));
    EXPECT_FALSE(RecomposeForScreen(app.Os, app.State.Options(), app.State.LastComposed));

    const Monitor primary{0, 0, 1024, 768, true};
    const struct {
        std::vector<Monitor> monitors;
        PictureSize file;
        const wchar_t* style;
    } steps[] = {
        {{primary, {1024, 0, 640, 480, false}}, {1664, 768}, L"22"}, // added
        {{primary, {-640, 0, 640, 480, false}}, {1664, 768}, L"22"}, // moved
        {{primary, {-480, 0, 480, 640, false}}, {1504, 768}, L"22"}, // turned
        {{primary}, {40, 30}, L"2"},                                 // removed
    };
    for (const auto& step : steps) {
        os.desktop.MonitorList = step.monitors;
        ASSERT_TRUE(RecomposeForScreen(app.Os, app.State.Options(), app.State.LastComposed));
        EXPECT_EQ(File()->Size(), step.file);
        EXPECT_EQ(os.desktop.DesktopValues[L"WallpaperStyle"], step.style);
        EXPECT_FALSE(RecomposeForScreen(app.Os, app.State.Options(), app.State.LastComposed))
            << "nothing changed since";
    }
}

} // namespace
} // namespace varonel::testing
