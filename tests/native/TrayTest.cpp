/*
 * Runs the tray window against a fake system and checks what timer ticks, mouse events and menu
 * picks do to it. A typical test fills the picture list or the settings text, calls Load, sends
 * events through NativeOf, and then reads the shared app state, the settings bytes and the
 * counters of the fakes. A menu pick is armed before the right click that opens the menu. The
 * second fixture starts from StartUpResident or Main instead, so its list comes from a file.
 */
#include "app/Main.h"
#include "core/Settings.h"
#include "native/AppFixture.h"
#include "windows/Windows.h"
#include "windows/frmIcon.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

using enum ui::TrayMouse;

class Tray : public ::testing::Test, public AppFixture {
protected:
    // The fixture bases are built before the members, so app exists here. Windows has to stand
    // before icon, because icon is bound to a window that windows hands out.
    Windows windows{app};
    frmIcon& icon = windows.Icon();

    // Entries p0.bmp ... of widths 10, 11, ... in the resident list.
    void Entries(int count) {
        for (int i = 0; i < count; ++i) {
            const std::wstring path = L"C:\\P\\p" + std::to_wstring(i) + L".bmp";
            PutPicture(path, 10 + i, 5);
            icon.lstPath.AddItem(path);
        }
    }
    // In C:\P\p1.bmp the character at index 6 is the digit, so this gives 1. It works for
    // one-digit numbers; an empty path gives -1, read as no change so far.
    int Used() { return app.State.CurrentFile.empty() ? -1 : app.State.CurrentFile[6] - L'0'; }
    void At(int hour, int minute, int second) {
        os.clock.Time = {2004, 5, 1, hour, minute, second};
    }
    void Tick() { NativeOf(icon.timTime).Tick(); }
    void Mouse(ui::TrayMouse event) { NativeOf(icon.trayIcon).Mouse(event); }
    // The values of section Icon in the order they stand in the file.
    std::vector<std::string> IconKeys() {
        std::vector<std::string> keys;
        bool inIcon = false;
        std::string line;
        // The added newline closes a last line that has none, as a line is stored just when its
        // newline arrives.
        for (char c : IniBytes() + "\n") {
            if (c != '\n') {
                if (c != '\r')
                    line += c;
                continue;
            }
            if (!line.empty() && line[0] == '[')
                inIcon = line == "[Icon]";
            else if (inIcon && !line.empty())
                keys.push_back(line);
            line.clear();
        }
        return keys;
    }
};

TEST_F(Tray, LoadReadsTheTraySettingsAndShowsTheIcon) {
    // A 0 in TimeS or Click sets the mark that turns the feature off, and a 0 in List picks list
    // order. The rows expect the exact text 0: x, 1, 00 and a missing key leave the mark clear.
    // FileNo is kept at 5000 and at -3, while 5001 and 123456 fall back to 0, so a negative
    // position can reach NextWallpaper.
    const struct {
        const char* ini;
        int index;
        bool timeOff, clickOff, listOrder;
    } cases[] = {
        {"", 0, false, false, false},
        {"[Icon]\r\nFileNo=5000\r\nTimeS=0\r\nClick=0\r\nList=0\r\n", 5000, true, true, true},
        {"[Icon]\r\nFileNo=5001\r\nTimeS=1\r\nClick=x\r\nList=1\r\n", 0, false, false, false},
        {"[Icon]\r\nFileNo=-3\r\nList=00\r\n", -3, false, false, false},
        {"[Icon]\r\nFileNo=123456\r\n", 0, false, false, false},
    };
    for (const auto& c : cases) {
        AppFixture f;
        Windows w{f.app};
        f.Ini(c.ini);
        frmIcon& tray = w.Icon();
        tray.Load();
        EXPECT_EQ(tray.ResidentIndex, c.index) << c.ini;
        EXPECT_EQ(tray.menTime.Checked(), c.timeOff) << c.ini;
        EXPECT_EQ(tray.menClick.Checked(), c.clickOff) << c.ini;
        EXPECT_EQ(tray.menSort.Checked(), c.listOrder) << c.ini;
        EXPECT_NE(tray.menRandom.Checked(), tray.menSort.Checked()) << "one of the pair";
        EXPECT_TRUE(NativeOf(tray.trayIcon).Shown());
        EXPECT_EQ(NativeOf(tray.trayIcon).Tip(), L"Varonel（右クリックでメニューを表示）");
        EXPECT_EQ(f.app.State.LastChange, L"2004/05/01 13:05:09");
        EXPECT_TRUE(f.app.State.Resident);
        EXPECT_EQ(NativeOf(tray.timTime).Interval(), 250) << "the timer runs from the load";
    }
}

TEST_F(Tray, MenuHoldsItsItemsInOrder) {
    const std::vector<std::wstring> captions = {L"Varonel Ver1.04",
                                                L"-",
                                                L"",
                                                L"",
                                                L"-",
                                                L"時間切替を無効",
                                                L"左クリック切替を無効",
                                                L"-",
                                                L"リスト順に壁紙を設定",
                                                L"ランダムに壁紙を設定",
                                                L"-",
                                                L"メイン画面表示",
                                                L"-",
                                                L"終了（常駐解除）"};
    ASSERT_EQ(icon.menPopUp.Count(), static_cast<int>(captions.size()));
    for (int i = 0; i < icon.menPopUp.Count(); ++i)
        EXPECT_EQ(icon.menPopUp.Item(i).Caption(), captions[static_cast<std::size_t>(i)]);
}

TEST_F(Tray, UnloadWritesTheFourKeysInOrderAndRemovesTheIcon) {
    // Time is not among the keys that Unload writes; it has to survive and stay in front of them.
    Ini("[Icon]\r\nTime=90\r\n");
    icon.Load();
    icon.ResidentIndex = 7;
    // Random order is already marked after this load, so the first pick keeps it. Picking list
    // order next moves the mark, which is why List is saved as 0.
    NativeOf(icon.menPopUp).PickOnNextPopup(9); // ランダムに壁紙を設定
    Mouse(RightDown);
    NativeOf(icon.menPopUp).PickOnNextPopup(8); // リスト順に壁紙を設定
    Mouse(RightDown);
    NativeOf(icon.menPopUp).PickOnNextPopup(6); // 左クリック切替を無効
    Mouse(RightDown);
    EXPECT_TRUE(icon.menSort.Checked());
    EXPECT_FALSE(icon.menRandom.Checked());

    NativeOf(icon.menPopUp).PickOnNextPopup(13); // 終了（常駐解除）
    Mouse(RightDown);
    EXPECT_FALSE(icon.Loaded());
    EXPECT_FALSE(app.State.Resident);
    EXPECT_FALSE(NativeOf(icon.trayIcon).Shown());
    EXPECT_EQ(IconKeys(),
              (std::vector<std::string>{"Time=90", "FileNo=7", "TimeS=1", "Click=0", "List=0"}));
    EXPECT_EQ(os.ui.LoadedForms(), 0u) << "the program ends with its last window";
}

TEST_F(Tray, EndingTheWindowsSessionRunsTheSameUnload) {
    icon.Load();
    icon.menTime.SetChecked(true);
    os.uiBackend.EndSession();
    EXPECT_FALSE(app.State.Resident);
    EXPECT_EQ(GetIniValue(app.Settings(), L"Icon", L"TimeS"), L"0");
}

TEST_F(Tray, MouseEventsOnTheIcon) {
    Entries(3);
    icon.Load();
    // Load marks random order unless List is 0, so both marks are set by hand to make the next
    // entry predictable.
    icon.menSort.SetChecked(true);
    icon.menRandom.SetChecked(false);
    Mouse(LeftUp);
    Mouse(Move);
    EXPECT_EQ(Used(), -1) << "moves and releases do nothing";
    EXPECT_EQ(NativeOf(icon.menPopUp).PopupsShown(), 0);
    Mouse(LeftDown);
    EXPECT_EQ(Used(), 1);
    Mouse(RightDown);
    EXPECT_EQ(NativeOf(icon.menPopUp).PopupsShown(), 1);

    app.State.MainOpen = true;
    Mouse(LeftDown);
    Mouse(RightDown);
    EXPECT_EQ(Used(), 1) << "ignored while the main window is open";
    EXPECT_EQ(NativeOf(icon.menPopUp).PopupsShown(), 1);

    app.State.MainOpen = false;
    icon.menClick.SetChecked(true);
    Mouse(LeftDown);
    EXPECT_EQ(Used(), 1) << "left-click switching is off";
}

TEST_F(Tray, ListOrderWrapsAndRestartsFromBadPositions) {
    Entries(3);
    icon.Load();
    icon.menSort.SetChecked(true);
    icon.menRandom.SetChecked(false);
    // With three entries, 2 steps to 3 and wraps to 0. From -3 and 5000, which Load accepts as
    // FileNo, the next place also lies outside 0 to 2, and the walk restarts at 0.
    const struct { int from, to; } cases[] = {{2, 0}, {-3, 0}, {0, 1}, {1, 2}, {5000, 0}};
    for (const auto& c : cases) {
        icon.ResidentIndex = c.from;
        icon.NextWallpaper();
        EXPECT_EQ(icon.ResidentIndex, c.to) << c.from;
        EXPECT_EQ(Used(), c.to);
    }
    EXPECT_TRUE(ComposedPicture()) << "the change went through ApplyWallpaper";
}

// A change may end the process while its picture is read (a power cut, a decoder fault): by
// then the tray's place is kept, in one small write, so the next start moves on past it.
TEST_F(Tray, ThePlaceIsKeptBeforeThePictureIsRead) {
    Entries(3);
    icon.Load();
    std::vector<std::wstring> seen; // each picture read, and FileNo as it stood then
    // The hook runs as a file is read and notes the stored FileNo at that moment. A place written
    // after the read would show up as the old value.
    os.files.WhileReading = [&](const std::wstring& path) {
        seen.push_back(path + L" " + GetIniValue(app.Settings(), L"Icon", L"FileNo"));
    };
    icon.menSort.SetChecked(true);
    icon.menRandom.SetChecked(false);
    icon.NextWallpaper();
    // The loop below would pass on an empty list, so at least one read is demanded first.
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen)
        EXPECT_EQ(s, L"C:\\P\\p1.bmp 1");
    EXPECT_EQ(IniBytes(), "[Icon]\r\nFileNo=1\r\n") << "nothing else is written before closing";

    seen.clear();
    icon.menSort.SetChecked(false);
    icon.menRandom.SetChecked(true);
    os.clock.Fractions = {0.7};
    icon.NextWallpaper();
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen)
        EXPECT_EQ(s, L"C:\\P\\p2.bmp 2");
}

TEST_F(Tray, RandomOrderTakesTheWholePartOfCountTimesFraction) {
    Entries(3);
    icon.Load();
    // 0.7 * 3 = 2.1 gives 2, 0.0 gives 0 and 0.34 * 3 = 1.02 gives 1. Each change takes the next
    // fraction in order.
    os.clock.Fractions = {0.7, 0.0, 0.34};
    for (int expected : {2, 0, 1}) {
        icon.NextWallpaper();
        EXPECT_EQ(icon.ResidentIndex, expected);
    }
}

TEST_F(Tray, EmptyListChangesNothing) {
    icon.Load();
    // The clock moves on by nearly 55 minutes, so an attempt wrongly counted as a change would
    // show in LastChange.
    At(14, 0, 0);
    Tick();
    Mouse(LeftDown);
    EXPECT_EQ(app.State.CurrentFile, L"");
    EXPECT_EQ(app.State.LastChange, L"2004/05/01 13:05:09");
    EXPECT_EQ(NativeOf(icon.timTime).Interval(), 250) << "the timer keeps ticking";
}

TEST_F(Tray, TimerChangesOnceTheIntervalHasPassed) {
    Entries(3);
    icon.Load(); // LastChange 2004/05/01 13:05:09
    // 60 seconds from 13:05:09 end at 13:06:09. The tick at 13:06:08 comes after 59 and has to do
    // nothing; a full 60 are enough.
    app.State.SwitchSeconds = 60;
    At(13, 6, 8);
    Tick();
    EXPECT_EQ(Used(), -1);
    At(13, 6, 9);
    Tick();
    EXPECT_NE(Used(), -1);
    EXPECT_EQ(app.State.LastChange, L"2004/05/01 13:06:09") << "counted from this change";
    app.State.CurrentFile.clear();
    Tick();
    EXPECT_EQ(Used(), -1) << "not again within the interval";
}

TEST_F(Tray, ZeroOrNegativeIntervalChangesAtEveryTick) {
    Entries(2);
    icon.Load();
    for (int seconds : {0, -5}) {
        app.State.SwitchSeconds = seconds;
        // Saved pictures are counted because random order may pick the same entry twice, which
        // Used could not tell apart. The clock stands still, so the changes come from the interval
        // setting alone.
        const int before = os.pictures.Saves;
        Tick();
        Tick();
        EXPECT_EQ(os.pictures.Saves, before + 2) << seconds;
    }
}

TEST_F(Tray, TimedSwitchingOffStopsTheTimerAndOnRestartsTheInterval) {
    Entries(2);
    Ini("[Icon]\r\nTimeS=0\r\n");
    icon.Load();
    // With 0 seconds a change would be due at each tick, so it is the menu mark that holds this
    // one back.
    app.State.SwitchSeconds = 0;
    Tick();
    EXPECT_EQ(NativeOf(icon.timTime).Interval(), 0) << "the first tick stops it";
    EXPECT_EQ(Used(), -1);

    // More than 60 seconds have passed since the load at 13:05:09. Switching back on therefore has
    // to set LastChange to now, or the next tick would change the wallpaper at once.
    At(13, 30, 0);
    app.State.SwitchSeconds = 60;
    NativeOf(icon.menPopUp).PickOnNextPopup(5); // 時間切替を無効: switch back on
    Mouse(RightDown);
    EXPECT_FALSE(icon.menTime.Checked());
    EXPECT_EQ(NativeOf(icon.timTime).Interval(), 250);
    EXPECT_EQ(app.State.LastChange, L"2004/05/01 13:30:00");
    Tick();
    EXPECT_EQ(Used(), -1) << "no change at once";

    NativeOf(icon.menPopUp).PickOnNextPopup(5);
    Mouse(RightDown);
    EXPECT_TRUE(icon.menTime.Checked());
    EXPECT_EQ(NativeOf(icon.timTime).Interval(), 0);
    Mouse(LeftDown);
    EXPECT_NE(Used(), -1) << "a click still changes with the timer stopped";
    EXPECT_EQ(NativeOf(icon.timTime).Interval(), 0);
}

TEST_F(Tray, NoSecondChangeStartsWhileOneIsInProgress) {
    Entries(3);
    icon.Load();
    app.State.SwitchSeconds = 0;
    app.State.AfterCommand = L"missing.exe"; // its failure message keeps the change open
    int reentered = 0;
    // Runs while the message is open, in the middle of a change. A nested change would fail its
    // command too, show a second message and raise reentered above 1.
    os.dialogs.WhileShown = [&] {
        ++reentered;
        Tick();
        Mouse(LeftDown);
    };
    Tick();
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(os.pictures.Saves, 1) << "the tick and the click during the message were dropped";
    EXPECT_EQ(os.dialogs.Messages.size(), 1u);
}

TEST_F(Tray, ShowingTheMainWindowIsHandedToItsOwner) {
    icon.Load();
    int shown = 0;
    icon.ShowMainWindow = [&] { ++shown; };
    NativeOf(icon.menPopUp).PickOnNextPopup(11);
    Mouse(RightDown);
    for (int inert : {0, 2, 3}) {
        NativeOf(icon.menPopUp).PickOnNextPopup(inert);
        Mouse(RightDown);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(icon.Loaded());
}

TEST_F(Tray, AFreshTrayWindowAfterResidentModeEnded) {
    icon.Load();
    icon.Unload();
    frmIcon& again = windows.Icon();
    again.Load();
    EXPECT_TRUE(again.Loaded());
    EXPECT_TRUE(app.State.Resident);
}

class ResidentRun : public Tray {
protected:
    // Lines in failing come before the good ones and must bring their own line breaks, as the text
    // is joined unchanged.
    void List(int entries, const std::string& failing = "") {
        std::string lines = failing;
        PutPicture(L"C:\\P\\p.bmp", 10, 5);
        for (int i = 0; i < entries; ++i)
            lines += "C:\\P\\p.bmp\r\n";
        os.files.Put(L"C:\\Varonel\\main.lst", lines);
    }
};

TEST_F(ResidentRun, FillsTheTrayFromTheMainList) {
    List(6000);
    Ini("[Main]\r\nList=main.lst\r\nType=3\r\nPoint=4\r\n");
    app.State.SwitchSeconds = 90;
    StartUpResident(app, windows);
    frmIcon& tray = windows.Icon();
    EXPECT_TRUE(tray.Loaded());
    EXPECT_EQ(tray.lstPath.ListCount(), 5000);
    EXPECT_EQ(tray.menTimer.Caption(), L"切替時間 90 秒");
    EXPECT_EQ(tray.menSetting.Caption(), L"網状表示１：中－中");
    EXPECT_EQ(NativeOf(tray.timTime).Interval(), 250);
    EXPECT_EQ(app.State.WallType, 3);
    EXPECT_EQ(app.State.ListName, L"main.lst");
    EXPECT_EQ(app.State.CurrentFile, L"") << "nothing changes at once";
}

TEST_F(ResidentRun, CaptionsFollowTypeAndPosition) {
    List(1);
    Ini("[Main]\r\nList=main.lst\r\nType=3\r\nPoint=0\r\n");
    StartUpResident(app, windows);
    EXPECT_EQ(windows.Icon().menSetting.Caption(), L"網状表示１：左－上");
    // The position counts along rows of three, and the caption names the column before the row. So
    // 1 is column 1, row 0, the top middle; 4 is the centre, and 8 is column 2, row 2, the bottom
    // right.
    EXPECT_EQ(SettingCaption(8, 8), L"横Ｌ並べて：右－下");
    EXPECT_EQ(SettingCaption(0, 1), L"通常表示：中－上");
}

TEST_F(ResidentRun, ReadingStopsAtFiveThousandAcceptedLines) {
    // No picture is stored as gone.bmp, so these 2000 lines are refused. If the limit counted
    // lines read, the list would end with 3000 entries.
    std::string failing;
    for (int i = 0; i < 2000; ++i)
        failing += "C:\\P\\gone.bmp\r\n";
    List(5000, failing);
    Ini("[Main]\r\nList=main.lst\r\n");
    StartUpResident(app, windows);
    EXPECT_EQ(windows.Icon().lstPath.ListCount(), 5000);
}

TEST_F(ResidentRun, MissingListLeavesAResidentTrayWithNothingToShow) {
    Ini("[Main]\r\nList=none.lst\r\n");
    StartUpResident(app, windows);
    frmIcon& tray = windows.Icon();
    EXPECT_TRUE(NativeOf(tray.trayIcon).Shown());
    EXPECT_EQ(tray.lstPath.ListCount(), 0);
    EXPECT_EQ(tray.menTimer.Caption(), L"");
    EXPECT_EQ(tray.menSetting.Caption(), L"");
    EXPECT_EQ(NativeOf(tray.timTime).Interval(), 250);
}

TEST_F(ResidentRun, MainStartsItForTheArgumentJ) {
    List(1);
    Ini("[Main]\r\nList=main.lst\r\n");
    // The blanks around j have to be ignored. The new app runs on the same fake system and so
    // finds the list stored above.
    os.process.Arguments = L" j ";
    App fresh{os.Services(), os.ui};
    Windows freshWindows{fresh};
    EXPECT_EQ(Main(fresh, freshWindows), Outcome::RunWindows);
    EXPECT_TRUE(freshWindows.Icon().Loaded());
    EXPECT_EQ(freshWindows.Icon().lstPath.ListCount(), 1);
}

} // namespace
} // namespace varonel::testing
