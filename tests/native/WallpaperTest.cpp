/*
 * Checks what applying and clearing a wallpaper does to a fake desktop. The fixture stores one
 * picture and makes it the current file. A test then changes the app state, calls ApplyWallpaper
 * with the choice and options taken from it, and reads the desktop's log and values, the started
 * commands and the shown messages. The log keeps the calls in order, which lets the tests prove
 * what came first.
 */
#include "core/Wallpaper.h"

#include "native/AppFixture.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class Wallpaper : public ::testing::Test, public AppFixture {
protected:
    Wallpaper() {
        PutPicture(L"C:\\Pictures\\a.bmp", 40, 30);
        app.State.CurrentFile = L"C:\\Pictures\\a.bmp";
    }
};

TEST_F(Wallpaper, RegistersTheFileWithTheStyleOfItsDisplayType) {
    // Type 2 alone uses style 2. Types 1 and 3 to 8 tile, while 0, 9 and 10 do neither.
    const struct {
        int type;
        const wchar_t* style;
        const wchar_t* tile;
    } cases[] = {{0, L"0", L"0"}, {1, L"0", L"1"}, {2, L"2", L"0"}, {3, L"0", L"1"},
                 {4, L"0", L"1"}, {5, L"0", L"1"}, {6, L"0", L"1"}, {7, L"0", L"1"},
                 {8, L"0", L"1"}, {9, L"0", L"0"}, {10, L"0", L"0"}};
    for (const auto& c : cases) {
        // Without this, the calls made for the earlier types would be part of the comparison
        // below.
        os.desktop.Log.clear();
        app.State.WallType = c.type;
        ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
        // The whole log is compared, so the four values have to be written before the wallpaper is
        // registered.
        EXPECT_EQ(os.desktop.Log,
                  (std::vector<std::wstring>{L"WallpaperOriginY=0", L"WallpaperOriginX=0",
                                             std::wstring(L"WallpaperStyle=") + c.style,
                                             std::wstring(L"TileWallpaper=") + c.tile,
                                             L"wallpaper:C:\\Varonel\\Varonel.Bmp"}))
            << "type " << c.type;
    }
}

TEST_F(Wallpaper, MakeOnlyWritesTheFileAndStillRunsTheAfterCommand) {
    app.State.MakeOnly = 1;
    app.State.AfterCommand = L"notify.exe changed";
    // The fake desktop can start a command listed here; an unlisted one fails with a message, as
    // the next test shows.
    os.desktop.StartableCommands.insert(L"notify.exe changed");
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    EXPECT_TRUE(ComposedPicture());
    EXPECT_TRUE(os.desktop.DesktopValues.empty());
    EXPECT_EQ(os.desktop.WallpaperCalls, 0);
    EXPECT_EQ(os.desktop.Started, std::vector<std::wstring>{L"notify.exe changed"});
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(Wallpaper, AfterCommandThatCannotStartIsReportedAfterTheChange) {
    app.State.AfterCommand = L"C:\\nowhere\\missing.exe";
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Text, L"コマンドの実行に失敗しました。");
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Error);
    // The start is the last entry, so even a command that fails is tried after the desktop was
    // changed.
    EXPECT_EQ(os.desktop.Log.back(), L"start:C:\\nowhere\\missing.exe");
    EXPECT_EQ(os.desktop.WallpaperCalls, 1) << "the wallpaper changed first";
}

TEST_F(Wallpaper, NoAfterCommandStartsNothing) {
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    EXPECT_TRUE(os.desktop.Started.empty());
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(Wallpaper, PictureThatCannotBeLoadedStillRegistersTheOldFile) {
    // This text is no picture, so finding it again shows that nothing was composed over it.
    os.files.Put(app.State.BmpPath, "previous");
    app.State.CurrentFile = L"C:\\Pictures\\gone.bmp";
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    EXPECT_EQ(os.files.Get(app.State.BmpPath), "previous");
    EXPECT_EQ(os.desktop.Wallpaper, app.State.BmpPath);
}

TEST_F(Wallpaper, ClearRemovesThePictureEvenWithMakeOnlyAndTouchesNothingElse) {
    // MakeOnly keeps this first change out of the desktop log, so the call from ClearWallpaper is
    // the single entry below.
    app.State.MakeOnly = 1;
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    const auto before = os.files.Get(app.State.BmpPath);
    ClearWallpaper(app.Os.desktop);
    EXPECT_EQ(os.desktop.Log, std::vector<std::wstring>{L"wallpaper:"});
    EXPECT_EQ(os.files.Get(app.State.BmpPath), before);

    app.State.MakeOnly = 0;
    app.State.WallType = 2;
    ApplyWallpaper(app.Os, app.State.Choice(), app.State.Options(), app.State.LastComposed);
    EXPECT_EQ(os.desktop.Wallpaper, app.State.BmpPath) << "it comes back with the next change";
    EXPECT_EQ(os.desktop.DesktopValues[L"WallpaperStyle"], L"2");
}

} // namespace
} // namespace varonel::testing
