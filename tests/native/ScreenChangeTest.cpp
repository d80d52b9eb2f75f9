// A change of the screen while the program is resident or its main window is open: once the
// burst of changes has settled, the wallpaper this run set is composed again for the new size.
#include "core/Wallpaper.h"
#include "native/AppFixture.h"
#include "windows/ScreenWatch.h"
#include "windows/Windows.h"
#include "windows/frmIcon.h"
#include "windows/frmMain.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

constexpr int Settle = ScreenWatch::SettleMilliseconds;

// The program installed in C:\Varonel\ with pictures in C:\P\; a test makes more of these
// for its cases.
struct Rig : AppFixture {
    Windows windows{app};

    Rig() {
        // Pictures of widths 10, 11, 12 in the list that the tray and the main window show.
        for (int i = 0; i < 3; ++i)
            PutPicture(Picture(i), 10 + i, 5, {static_cast<std::uint8_t>(100 + i), 0, 0});
        os.files.Put(app.State.AppPath + L"Varonel.lst",
                     "C:\\P\\p0.bmp\r\nC:\\P\\p1.bmp\r\nC:\\P\\p2.bmp\r\n");
        Ini("[Main]\r\nList=Varonel.lst\r\nType=0\r\nPoint=4\r\n");
        app.State.AfterCommand = L"notify.exe";
        os.desktop.StartableCommands.insert(L"notify.exe");
    }
    static std::wstring Picture(int i) { return L"C:\\P\\p" + std::to_wstring(i) + L".bmp"; }

    // Resident with the list, the first change done on the 1024 x 768 screen.
    frmIcon& Resident() {
        frmIcon& icon = windows.Icon();
        icon.Load();
        for (int i = 0; i < 3; ++i)
            icon.lstPath.AddItem(Picture(i));
        icon.menSort.SetChecked(true); // in list order
        icon.menRandom.SetChecked(false);
        app.State.WallType = 0;
        app.State.WallPoint = 4;
        icon.NextWallpaper();
        return icon;
    }
    // The system reports a change to the screen's new size, `times` times `apart` milliseconds
    // apart.
    void ChangeScreen(ScreenSize size, int times = 1, int apart = 0) {
        os.desktop.Screen = size;
        for (int i = 0; i < times; ++i) {
            if (i > 0)
                os.uiBackend.LetTimeRun(apart);
            os.uiBackend.ChangeDisplay({size.Width, size.Height});
        }
    }
    std::string Size() {
        const auto picture = ComposedPicture();
        return picture ? std::to_string(picture->Width()) + "x" + std::to_string(picture->Height())
                       : "none";
    }
    // The colour in the middle of the composed file: which picture it holds.
    int Red() {
        const auto picture = ComposedPicture();
        return picture ? picture->Pixel(picture->Width() / 2, picture->Height() / 2).R : -1;
    }
};

class ScreenChange : public ::testing::Test, public Rig {};

TEST_F(ScreenChange, ResidentProgramRecomposesOncePerBurstWithoutAdvancingTheList) {
    frmIcon& icon = Resident();
    ASSERT_EQ(Size(), "1024x768");
    const int index = icon.ResidentIndex;
    const std::wstring current = app.State.CurrentFile;
    const std::wstring lastChange = app.State.LastChange;
    // Timed switching off and the clock on: the recompose is no change of the list's picture.
    icon.menTime.SetChecked(true);
    os.clock.Time.Minute += 3;
    const int saves = os.pictures.Saves;
    const int registrations = os.desktop.WallpaperCalls;

    ChangeScreen({1280, 800}, 4, Settle / 2);
    EXPECT_EQ(os.pictures.Saves, saves) << "nothing while the changes keep coming";
    os.uiBackend.LetTimeRun(Settle);
    EXPECT_EQ(os.pictures.Saves, saves + 1);
    EXPECT_EQ(Size(), "1280x800");
    EXPECT_EQ(Red(), 100 + index) << "the same picture";
    EXPECT_EQ(os.desktop.WallpaperCalls, registrations + 1) << "the desktop reads it again";
    EXPECT_EQ(icon.ResidentIndex, index);
    EXPECT_EQ(app.State.CurrentFile, current);
    EXPECT_EQ(app.State.LastChange, lastChange);
    EXPECT_EQ(os.desktop.Started.size(), 1u) << "the after-command ran for the change only";

    os.uiBackend.LetTimeRun(10 * Settle);
    EXPECT_EQ(os.pictures.Saves, saves + 1) << "once";

    // A later burst is followed again, and the next change of the list goes on from the index.
    ChangeScreen({800, 600}, 2, 100);
    os.uiBackend.LetTimeRun(Settle);
    EXPECT_EQ(os.pictures.Saves, saves + 2);
    EXPECT_EQ(Size(), "800x600");
    icon.NextWallpaper();
    EXPECT_EQ(icon.ResidentIndex, (index + 1) % 3);
}

TEST(ScreenChangeScaled, ScaledTypesAreComposedAgainForTheNewScreen) {
    for (const int type : {9, 10}) {
        Rig f;
        f.Resident();
        f.app.State.WallType = type;
        ApplyWallpaper(f.app.Os, f.app.State.Choice(), f.app.State.Options(),
                       f.app.State.LastComposed);
        ASSERT_EQ(f.Size(), "1024x768") << type;
        f.ChangeScreen({800, 600});
        f.os.uiBackend.LetTimeRun(2 * Settle);
        EXPECT_EQ(f.Size(), "800x600") << type;
    }
}

TEST_F(ScreenChange, NothingIsComposedWhenTheWallpaperNeedsNoNewSizeOrIsNotTheProgramsOwn) {
    const struct {
        const char* what;
        void (*arrange)(Rig&);
        ScreenSize screen;
    } cases[] = {
        {"the screen ends up at the size composed for", [](Rig&) {}, {1024, 768}},
        {"someone else set a wallpaper since",
         [](Rig& f) { f.os.desktop.Wallpaper = L"C:\\Photos\\holiday.jpg"; },
         {1280, 800}},
        {"the wallpaper was removed",
         [](Rig& f) { ClearWallpaper(f.app.Os.desktop); },
         {1280, 800}},
        {"the enlarged type is stretched by the desktop",
         [](Rig& f) {
             f.app.State.WallType = 2;
             ApplyWallpaper(f.app.Os, f.app.State.Choice(), f.app.State.Options(),
                            f.app.State.LastComposed);
         },
         {1280, 800}},
    };
    for (const auto& c : cases) {
        Rig f;
        f.Resident();
        c.arrange(f);
        const std::wstring shown = f.os.desktop.Wallpaper;
        const int saves = f.os.pictures.Saves;
        const int registrations = f.os.desktop.WallpaperCalls;
        const auto bytes = f.os.files.Get(f.app.State.BmpPath);
        f.ChangeScreen(c.screen, 2, 10);
        f.os.uiBackend.LetTimeRun(2 * Settle);
        EXPECT_EQ(f.os.pictures.Saves, saves) << c.what;
        EXPECT_EQ(f.os.files.Get(f.app.State.BmpPath), bytes) << c.what;
        EXPECT_EQ(f.os.desktop.WallpaperCalls, registrations) << c.what;
        EXPECT_EQ(f.os.desktop.Wallpaper, shown) << c.what;
    }

    // Nothing set yet in this run: there is nothing to follow the screen with.
    windows.Icon().Load();
    ChangeScreen({1280, 800});
    os.uiBackend.LetTimeRun(2 * Settle);
    EXPECT_EQ(os.pictures.Saves, 0);
}

TEST_F(ScreenChange, PathOfTheDesktopsWallpaperIsComparedWithoutRegardToCase) {
    Resident();
    os.desktop.Wallpaper = L"c:\\VARONEL\\varonel.bmp";
    ChangeScreen({1280, 800});
    os.uiBackend.LetTimeRun(Settle);
    EXPECT_EQ(Size(), "1280x800");
}

TEST_F(ScreenChange, MakeOnlyRecomposesTheFileAndLeavesTheDesktopAlone) {
    Resident();
    app.State.MakeOnly = 1;
    const int registrations = os.desktop.WallpaperCalls;
    ChangeScreen({1280, 800});
    os.uiBackend.LetTimeRun(Settle);
    EXPECT_EQ(Size(), "1280x800");
    EXPECT_EQ(os.desktop.WallpaperCalls, registrations);
}

// The main window follows what it set, whatever it shows meanwhile; with the tray loaded as
// well, the change is still followed once.
TEST_F(ScreenChange, MainWindowRecomposesWhatItSetOnceEvenWhenResidentToo) {
    for (const bool resident : {false, true}) {
        SCOPED_TRACE(resident ? "resident" : "main window only");
        Rig f;
        if (resident)
            f.Resident();
        frmMain& main = f.windows.Main();
        main.Show();
        NativeOf(main.view.lstFile()).ClickEntry(2);
        NativeOf(main.cmbType).ClickEntry(0);
        NativeOf(main.cmdOK).Click();
        ASSERT_EQ(f.Red(), 102);
        NativeOf(main.view.lstFile()).ClickEntry(1);
        NativeOf(main.cmbType).ClickEntry(1);
        const int saves = f.os.pictures.Saves;
        const std::size_t started = f.os.desktop.Started.size();

        f.ChangeScreen({1280, 800}, 3, 200);
        f.os.uiBackend.LetTimeRun(3 * Settle);
        EXPECT_EQ(f.os.pictures.Saves, saves + 1);
        EXPECT_EQ(f.Size(), "1280x800");
        EXPECT_EQ(f.Red(), 102) << "the picture it set, not the one it shows";
        EXPECT_EQ(f.os.desktop.Started.size(), started);
        EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), 1);
    }
}

} // namespace
} // namespace varonel::testing
