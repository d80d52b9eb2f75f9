/*
 * Drives the main window through in-memory controls, files, dialogs, clock and desktop, and checks
 * what it shows, saves and hands on. A Rig is one installed program: a test puts files into it,
 * opens the window, acts on the controls as a user would and reads controls, state or files back.
 * Files and state outlive the window, so a second opening shows what was kept. A modal window runs
 * its loop inside the click that opens it, so checks and the closing step are posted before that
 * click. Changed lists reach their files when they are left or the window closes.
 */
#include "compose/Labels.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "native/AppFixture.h"
#include "pictures/TestPictures.h"
#include "windows/Windows.h"
#include "windows/frmIcon.h"
#include "windows/frmMain.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>

namespace varonel::testing {
namespace {

// The controls of `form` of these kinds, in the order they were made. The viewer and the about
// window are locals of the main window's handlers: the tests reach them through the forms the
// backend made while their modal loop runs.
std::vector<MemoryControl*> ControlsOf(const MemoryForm& form,
                                       std::initializer_list<ui::ControlKind> kinds) {
    // The result keeps the order of form.Controls(); callers pick controls by index and depend on
    // that order.
    std::vector<MemoryControl*> found;
    for (MemoryControl* control : form.Controls())
        if (std::find(kinds.begin(), kinds.end(), control->Design().Kind) != kinds.end())
            found.push_back(control);
    return found;
}

// Its combo boxes and list boxes, in the order they were made.
std::vector<MemoryControl*> ListsOf(const MemoryForm& form) {
    // In the list manager, index 0 is the combo with the list names and index 2 the list box with
    // the full paths.
    return ControlsOf(form, {ui::ControlKind::ComboBox, ui::ControlKind::ListBox});
}

// Ends in a backslash, so file names are appended to it directly.
const std::wstring Dir = L"C:\\Varonel\\";

// The main window of a program installed in C:\Varonel\, with pictures in C:\P\.
struct Rig {
    // Members are built in this order and destroyed in reverse: app takes its services from os,
    // and windows takes app, so none may move above what it uses.
    MemoryPlatform os;
    ui::Application& ui = os.ui;
    App app{os.Services(), os.ui};
    Windows windows{app};

    // The settings helpers below use app.State.IniPath, so the paths are set before a test can
    // call them.
    Rig() { FixPaths(app.State, app.Os.process); }

    void Ini(const std::string& bytes) { os.files.Put(app.State.IniPath, bytes); }
    // A missing settings file reads the same as one without bytes.
    std::string IniBytes() { return os.files.Get(app.State.IniPath).value_or(""); }
    // The non-empty lines of Varonel.Ini in file order.
    std::vector<std::string> IniLines() {
        std::vector<std::string> lines;
        std::string line;
        // The added line feed closes a last line that has none, which would otherwise be lost.
        // Carriage returns are dropped, so both kinds of line end give the same lines.
        for (char c : IniBytes() + "\n") {
            if (c == '\r')
                continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        }
        return lines;
    }

    // A BMP picture C:\P\<name>; its width tells pictures apart.
    std::wstring Pic(const std::wstring& name, int width = 4, int height = 3) {
        // The bytes are a BMP whatever extension the name has; tests use this for names such as
        // c.jpg and b.gif.
        const std::wstring path = L"C:\\P\\" + name;
        os.files.Put(path, BmpBytes(Image::Filled(width, height, {10, 20, 30})));
        return path;
    }
    // Pictures <stem>0.bmp ... of widths 10, 11, ...
    std::vector<std::wstring> Pics(const std::wstring& stem, int count) {
        std::vector<std::wstring> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(Pic(stem + std::to_wstring(i) + L".bmp", 10 + i, 5));
        return paths;
    }
    // The exact bytes a saved list must have: each path is followed by CR LF, the last one too,
    // and no paths give an empty file.
    static std::string ListBytes(const std::vector<std::wstring>& paths) {
        std::string bytes;
        for (const auto& p : paths)
            bytes += Ascii(p) + "\r\n";
        return bytes;
    }
    void List(const std::wstring& name, const std::vector<std::wstring>& paths) {
        os.files.Put(Dir + name, ListBytes(paths));
    }
    // No value means that the file does not exist, which tests keep apart from "", a list file
    // that exists but is empty.
    std::optional<std::string> ListFile(const std::wstring& name) {
        return os.files.Get(Dir + name);
    }

    // Reaches the window without showing it, for helpers that act on one already open.
    frmMain& Main() { return windows.Main(); }
    frmMain& Open() {
        frmMain& main = windows.Main();
        main.Show();
        return main;
    }
    static void Click(ui::Control& control) { NativeOf(control).Click(); }
    // Goes through the native control, so the window's own handlers run as they do for a user's
    // click.
    static void Choose(ui::Control& list, int index) { NativeOf(list).ClickEntry(index); }
    // Focus into the interval field, type, and leave it for the type box.
    void TypeInterval(const std::wstring& text) {
        // Both focus changes count: on entering, the field's text is remembered, and on leaving,
        // the new text is checked against it.
        NativeOf(Main().txtTime).Focus();
        NativeOf(Main().txtTime).Type(text);
        NativeOf(Main().cmbType).Focus();
    }
    // The rows of lstPath match those of lstFile, which shows only the file names.
    std::vector<std::wstring> Paths() { return NativeOf(Main().view.lstPath()).Items(); }
    bool Previewing() { return NativeOf(Main().view.imgImage()).Picture() != nullptr; }
    // Needs a picture in the preview, since the pointer is used without a check; Previewing() has
    // to hold first.
    int PreviewWidth() { return NativeOf(Main().view.imgImage()).Picture()->Width(); }
};

// The test is itself a Rig, so its body calls the helpers directly. Tests that run several cases
// make a fresh Rig for each, because files and state of one case would otherwise carry over to the
// next.
class MainWindow : public ::testing::Test, public Rig {};

TEST_F(MainWindow, OpeningFillsTheSelectorsFromTheSettings) {
    Ini("[Main]\r\nType=2\r\nPoint=8\r\nList=m.lst\r\n");
    // The interval shown comes from the state, while type, position and list are read from the
    // settings file above.
    app.State.SwitchSeconds = 75;
    // Listing order is creation order; hidden files and other extensions stay out.
    os.files.Put(Dir + L"z.lst", "");
    os.files.Put(Dir + L"A.LST", "");
    os.files.Put(Dir + L"h.lst", "", {.Hidden = true});
    os.files.Put(Dir + L"note.txt", "");
    os.files.Put(Dir + L"m.lst", "");
    frmMain& main = Open();

    // Copies a label table into strings, so that number and order of the entries are compared in
    // one go.
    const auto labels = [](const auto& table) {
        return std::vector<std::wstring>(table.begin(), table.end());
    };
    EXPECT_EQ(NativeOf(main.cmbType).Items(), labels(MainTypeLabels));
    EXPECT_EQ(NativeOf(main.cmbPoint).Items(), labels(PositionLabels));
    EXPECT_EQ(NativeOf(main.cmbType).Current(), 2);
    EXPECT_EQ(NativeOf(main.cmbPoint).Current(), 8);
    EXPECT_EQ(app.State.WallType, 2);
    EXPECT_EQ(app.State.WallPoint, 8);
    EXPECT_EQ(NativeOf(main.txtTime).Text(), L"75");
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐開始");
    EXPECT_EQ(NativeOf(main.view.cmbList()).Items(),
              (std::vector<std::wstring>{L"z.lst", L"A.LST", L"m.lst"}));
    // m.lst is row 2 because the hidden list and the text file put before it take no rows.
    EXPECT_EQ(NativeOf(main.view.cmbList()).Current(), 2);
    EXPECT_EQ(app.State.ListName, L"m.lst");
    EXPECT_TRUE(app.State.MainOpen);
}

TEST_F(MainWindow, OpeningShowsTheRememberedRowOrRowZero) {
    // b.lst has five entries, so row 4 is the last that fits and 9 falls back to row 0. -1 is
    // accepted as no row at all, while -3 counts as out of range. B.lst does not match b.lst,
    // since names are compared with their case. FileNo=1 would fit a.lst, so the last gone.lst
    // case shows that the row is dropped together with a name that is not found.
    const struct {
        const char* ini;
        int list; // 0 a.lst, 1 b.lst
        int row;
    } cases[] = {
        {"List=b.lst\r\nFileNo=3\r\n", 1, 3},    {"List=b.lst\r\nFileNo=4\r\n", 1, 4},
        {"List=b.lst\r\nFileNo=9\r\n", 1, 0},    {"List=b.lst\r\nFileNo=-3\r\n", 1, 0},
        {"List=B.lst\r\nFileNo=3\r\n", 0, 0},    {"List=gone.lst\r\nFileNo=3\r\n", 0, 0},
        {"List=gone.lst\r\nFileNo=1\r\n", 0, 0}, {"List=b.lst\r\nFileNo=-1\r\n", 1, -1},
    };
    for (const auto& c : cases) {
        Rig r;
        r.Ini(std::string("[Main]\r\n") + c.ini);
        r.List(L"a.lst", r.Pics(L"a", 2));
        const auto b = r.Pics(L"b", 5);
        r.List(L"b.lst", b);
        frmMain& main = r.Open();
        EXPECT_EQ(NativeOf(main.view.cmbList()).Current(), c.list) << c.ini;
        EXPECT_EQ(r.app.State.ListName, c.list ? L"b.lst" : L"a.lst") << c.ini;
        EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), c.row) << c.ini;
        EXPECT_EQ(main.view.lstPath().ListIndex(), c.row) << c.ini;
        if (c.row >= 0) {
            ASSERT_TRUE(r.Previewing()) << c.ini;
            EXPECT_EQ(r.PreviewWidth(), 10 + c.row) << c.ini;
            // The pictures of both lists start at width 10, so it is the total in the label, 5 or
            // 2, that tells which list is shown.
            EXPECT_EQ(NativeOf(main.view.lblNo()).Text(),
                      std::to_wstring(c.row + 1) + L"/" + (c.list ? L"5" : L"2"))
                << c.ini;
        } else {
            EXPECT_FALSE(r.Previewing()) << "no row, no picture: " << c.ini;
        }
        NativeOf(main.cmdEnd).Click();
        EXPECT_FALSE(r.ListFile(L"gone.lst")) << "the remembered name is never created";
        // Closing stores the list that was really shown, which replaces a remembered name that did
        // not match.
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"Main", L"List"), c.list ? L"b.lst" : L"a.lst")
            << c.ini;
    }
}

TEST_F(MainWindow, AnEmptyFolderGetsAnEmptyVaronelLstOnClosing) {
    frmMain& main = Open();
    // With no list file in the folder, the combo still offers one default name, although there is
    // no file behind it yet.
    EXPECT_EQ(NativeOf(main.view.cmbList()).Items(), std::vector<std::wstring>{L"Varonel.lst"});
    EXPECT_FALSE(ListFile(L"Varonel.lst")) << "not before the window closes";
    Click(main.cmdEnd);
    // An empty string and not a missing value: the file now exists with zero bytes.
    EXPECT_EQ(ListFile(L"Varonel.lst"), "");
    EXPECT_EQ(GetIniValue(app.Settings(), L"Main", L"List"), L"Varonel.lst");
    // -1 stands for no current row; the next opening takes it as such and does not turn it into
    // row 0.
    EXPECT_EQ(GetIniValue(app.Settings(), L"Main", L"FileNo"), L"-1");
}

TEST_F(MainWindow, EveryWayOfClosingSavesTheWindowAndEndsTheProgram) {
    // The three ways come in through different calls but must leave the same list file, settings
    // and state.
    enum class Way { Button, CloseBox, Session };
    for (const Way way : {Way::Button, Way::CloseBox, Way::Session}) {
        Rig r;
        r.List(L"a.lst", r.Pics(L"a", 2));
        const auto b = r.Pics(L"b", 5);
        r.List(L"b.lst", b);
        r.Ini("[Main]\r\nList=b.lst\r\nFileNo=1\r\n");
        frmMain& main = r.Open();
        const std::wstring dropped = r.Pic(L"new.bmp");
        // So far the new picture is in the panel only; b.lst gains it at the close.
        NativeOf(main.view.lstFile()).Drop({dropped});
        // The drop made the new entry, row 5, current. Row 3 differs from that and from the
        // remembered row 1, so the stored value can only come from this choice.
        Choose(main.view.lstFile(), 3);
        Choose(main.cmbType, 2);
        Choose(main.cmbPoint, 8);
        NativeOf(main.txtTime).Focus();
        NativeOf(main.txtTime).Type(L"5"); // left without another focus change
        switch (way) {
        case Way::Button:
            Click(main.cmdEnd);
            break;
        case Way::CloseBox:
            NativeOf(main.Form).Close();
            break;
        case Way::Session:
            r.os.uiBackend.EndSession();
            break;
        }
        const int w = static_cast<int>(way);
        // 5 lies below the lowest interval and becomes 10 although the field never lost the focus,
        // so the close has to run the correction itself before it saves.
        EXPECT_EQ(NativeOf(main.txtTime).Text(), L"10") << w;
        auto saved = b;
        saved.push_back(dropped);
        EXPECT_EQ(r.ListFile(L"b.lst"), Rig::ListBytes(saved)) << w;
        // List and FileNo were in the file already and are replaced where they stand, while Type,
        // Point and the Icon section are new and follow them.
        EXPECT_EQ(r.IniLines(),
                  (std::vector<std::string>{"[Main]", "List=b.lst", "FileNo=3", "Type=2", "Point=8",
                                            "[Icon]", "Time=10"}))
            << w;
        EXPECT_EQ(r.app.State.CurrentFile, b[3]) << w;
        EXPECT_EQ(r.app.State.WallType, 2) << w;
        EXPECT_EQ(r.app.State.WallPoint, 8) << w;
        EXPECT_EQ(r.app.State.SwitchSeconds, 10) << w;
        EXPECT_FALSE(r.app.State.MainOpen) << w;
        EXPECT_EQ(r.ui.LoadedForms(), 0u) << "no window left: the program ends; " << w;
    }
}

TEST_F(MainWindow, ClosingWritesTheKeysInOrder) {
    const auto pics = Pics(L"p", 3);
    List(L"a.lst", pics);
    frmMain& main = Open();
    Choose(main.view.lstFile(), 2);
    Choose(main.cmbType, 6);
    Choose(main.cmbPoint, 1);
    // The file keeps the text as typed, 12.5, whereas the state holds whole seconds.
    TypeInterval(L"12.5");
    Click(main.cmdEnd);
    // Into an empty file, each write appends: the file shows the order of the writes.
    EXPECT_EQ(IniLines(), (std::vector<std::string>{"[Main]", "FileNo=2", "Type=6", "Point=1",
                                                    "List=a.lst", "[Icon]", "Time=12.5"}));
    EXPECT_EQ(app.State.SwitchSeconds, 12) << "12.5 rounds to the even neighbour";
    EXPECT_EQ(app.State.CurrentFile, pics[2]);
}

TEST_F(MainWindow, ClosingWhileResidentHandsTheListToTheTray) {
    frmIcon& tray = windows.Icon();
    // Loading the tray before the window opens puts the program in resident mode; the window's
    // button then offers to end it.
    tray.Load();
    const auto pics = Pics(L"p", 3);
    List(L"a.lst", pics);
    frmMain& main = Open();
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐解除");
    EXPECT_EQ(NativeOf(tray.timTime).Interval(), 0) << "the tray is stopped while the window is";
    NativeOf(tray.trayIcon).Mouse(ui::TrayMouse::RightDown);
    EXPECT_EQ(NativeOf(tray.menPopUp).PopupsShown(), 0) << "the tray ignores the mouse meanwhile";
    Choose(main.cmbType, 2);
    Choose(main.cmbPoint, 8);
    TypeInterval(L"45");
    NativeOf(main.Form).Close();

    // The tray gets its entries, its captions and a running timer at the close, all from what the
    // window held.
    EXPECT_EQ(NativeOf(tray.lstPath).Items(), pics);
    EXPECT_EQ(tray.menTimer.Caption(), L"切替時間 45 秒");
    EXPECT_EQ(tray.menSetting.Caption(), L"拡大表示：右－下");
    // The timer ticks at the same 250 whatever interval the user chose: 45 here, 20 in the next
    // test.
    EXPECT_EQ(NativeOf(tray.timTime).Interval(), 250);
    EXPECT_TRUE(app.State.Resident);
    EXPECT_EQ(ui.LoadedForms(), 1u) << "the tray stays";
}

TEST_F(MainWindow, ReopenedFromTheTrayTheWindowIsRestoredFromTheSettings) {
    frmIcon& tray = windows.Icon();
    tray.Load();
    List(L"a.lst", Pics(L"a", 2));
    List(L"b.lst", Pics(L"b", 4));
    frmMain& first = Open();
    // Second list, third row and type 3 all differ from what a first opening shows, so they can
    // only come back from what the close saved.
    Choose(first.view.cmbList(), 1);
    Choose(first.view.lstFile(), 2);
    Choose(first.cmbType, 3);
    TypeInterval(L"20");
    Click(first.cmdEnd);
    // A running timer proves that the tray took over in between; the second opening must then stop
    // it again.
    ASSERT_EQ(NativeOf(tray.timTime).Interval(), 250);

    frmMain& again = Open();
    EXPECT_EQ(NativeOf(again.view.cmbList()).Current(), 1);
    EXPECT_EQ(NativeOf(again.view.lstFile()).Current(), 2);
    EXPECT_EQ(NativeOf(again.cmbType).Current(), 3);
    EXPECT_EQ(NativeOf(again.txtTime).Text(), L"20");
    EXPECT_EQ(NativeOf(tray.timTime).Interval(), 0);
    EXPECT_TRUE(app.State.MainOpen);
}

TEST_F(MainWindow, IntervalFieldCorrectsItsTextOnLeaving) {
    // Text that is no number, an empty field and a number too large give back 60, the text held on
    // entering. Low numbers become 10. The limit fits the rounded value: 9.4 rounds to 9 and is
    // raised, 9.5 rounds to 10 and keeps its text.
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"abc", L"60"}, {L"3", L"10"},      {L"-5", L"10"}, {L"9.4", L"10"},  {L"9.5", L"9.5"},
        {L"10", L"10"},  {L"12.5", L"12.5"}, {L"", L"60"},   {L"9e99", L"60"}, {L"9999", L"9999"},
    };
    frmMain& main = Open();
    for (const auto& c : cases) {
        // Puts a known text in before the field gets the focus, because that is the text a refused
        // entry returns to.
        NativeOf(main.txtTime).Type(L"60");
        TypeInterval(c.typed);
        EXPECT_EQ(NativeOf(main.txtTime).Text(), c.shown) << c.typed;
    }
    // What the field held when it got the focus is what comes back, not the design value.
    TypeInterval(L"33");
    TypeInterval(L"x");
    EXPECT_EQ(NativeOf(main.txtTime).Text(), L"33");
}

TEST_F(MainWindow, ResidentButtonEndsAndStartsResidentMode) {
    List(L"a.lst", Pics(L"p", 2));
    // The tray is loaded first, so the window opens in resident mode and the first click ends it.
    windows.Icon().Load();
    frmMain& main = Open();
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐解除");

    Click(main.cmdIcon);
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐開始");
    EXPECT_FALSE(app.State.Resident);
    EXPECT_FALSE(windows.Icon().Loaded());

    Click(main.cmdIcon);
    // Started from this window, resident mode gives the button a caption other than the one it has
    // when the window opens over a loaded tray.
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐終了");
    EXPECT_TRUE(app.State.Resident);
    frmIcon& tray = windows.Icon();
    EXPECT_TRUE(tray.Loaded());
    EXPECT_TRUE(NativeOf(tray.trayIcon).Shown());
    EXPECT_TRUE(NativeOf(tray.lstPath).Items().empty()) << "filled only when the window closes";
    os.clock.Time = {2004, 5, 1, 14, 0, 0};
    // Gives the tray's timer time to tick, so the missing wallpaper call is not just a timer that
    // never ran.
    os.uiBackend.LetTimeRun(1000);
    EXPECT_EQ(os.desktop.WallpaperCalls, 0) << "its timer ticks over an empty list";

    Click(main.cmdIcon);
    EXPECT_EQ(NativeOf(main.cmdIcon).Text(), L"常駐開始");
    EXPECT_FALSE(app.State.Resident);
}

TEST_F(MainWindow, SetWallpaperNeedsAPictureInThePreview) {
    frmMain& main = Open();
    // A value set beforehand shows that the click leaves the state alone; an empty one could not
    // tell that from being cleared.
    app.State.CurrentFile = L"C:\\P\\before.bmp";
    Click(main.cmdOK);
    EXPECT_EQ(os.desktop.WallpaperCalls, 0);
    EXPECT_FALSE(os.files.Get(app.State.BmpPath));
    EXPECT_EQ(app.State.CurrentFile, L"C:\\P\\before.bmp");

    // A listed picture whose file went after the list was read shows none either.
    Rig r;
    const auto pics = r.Pics(L"p", 2);
    r.List(L"a.lst", pics);
    frmMain& shown = r.Open();
    // The row can still be chosen, because the list was read before the file went.
    r.os.files.Delete(pics[1]);
    r.Choose(shown.view.lstFile(), 1);
    r.Click(shown.cmdOK);
    EXPECT_EQ(r.os.desktop.WallpaperCalls, 0);
    // This Rig started with no current file, and a click without a picture must not record the
    // chosen path either.
    EXPECT_TRUE(r.app.State.CurrentFile.empty());
}

TEST_F(MainWindow, SetWallpaperTakesTheWindowsChoicesAndWritesNoSettings) {
    const auto pics = Pics(L"p", 3);
    List(L"a.lst", pics);
    Ini("[Main]\r\nList=a.lst\r\n");
    frmMain& main = Open();
    Choose(main.view.lstFile(), 1);
    Choose(main.cmbType, 1);
    Choose(main.cmbPoint, 4);
    // Taken after the choices and right before the click: the click uses them but leaves saving to
    // the close.
    const std::string ini = IniBytes();
    Click(main.cmdOK);
    EXPECT_EQ(app.State.CurrentFile, pics[1]);
    EXPECT_EQ(app.State.WallType, 1);
    EXPECT_EQ(app.State.WallPoint, 4);
    EXPECT_TRUE(os.files.Get(app.State.BmpPath)) << "Varonel.Bmp composed";
    // The desktop gets the composed file, not the chosen picture itself.
    EXPECT_EQ(os.desktop.Wallpaper, app.State.BmpPath);
    EXPECT_EQ(IniBytes(), ini);
}

// With Monitors 1 the primary shows the chosen entry and each further monitor, from the
// leftmost on, the entries after it, round the list's end; no list position moves. One monitor,
// or Monitors 0, shows the chosen entry alone.
TEST_F(MainWindow, SetWallpaperGivesFurtherMonitorsTheEntriesAfterTheChosenOne) {
    // Both the StartUp and the Icon position are present, so a step in either one would change the
    // bytes compared at the end.
    const std::string settings =
        "[Main]\r\nList=a.lst\r\n[StartUp]\r\nList=a.lst\r\nFileNo=1\r\n[Icon]\r\nFileNo=2\r\n";
    // The right monitor is listed before the left one, so giving out entries in this order would
    // not give the expected result.
    const std::vector<Monitor> three{
        {0, 0, 30, 10, true}, {60, 0, 30, 10, false}, {-30, 0, 30, 10, false}};
    const struct {
        int monitors;
        std::vector<Monitor> arrangement;
        int chosen;
        std::vector<int> shown; // the primary, then from the leftmost on
    } cases[] = {
        {1, three, 1, {1, 2, 3}},
        {1, three, 3, {3, 0, 1}},
        {0, three, 1, {1, 1, 1}},
        {1, {{0, 0, 30, 10, true}}, 2, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Monitors " << c.monitors << ", entry " << c.chosen);
        Rig r;
        // Pictures of widths 10 to 13, red on the background: type 0 at the top-left shows each
        // at its monitor's left edge, its width telling which it is.
        std::vector<std::wstring> pics;
        for (int i = 0; i < 4; ++i) {
            pics.push_back(L"C:\\P\\m" + std::to_wstring(i) + L".bmp");
            r.os.files.Put(pics.back(), BmpBytes(Image::Filled(10 + i, 5, {200, 10, 10})));
        }
        r.List(L"a.lst", pics);
        r.Ini(settings);
        r.app.State.Monitors = c.monitors;
        r.os.desktop.MonitorList = c.arrangement;
        frmMain& main = r.Open();
        r.Choose(main.view.lstFile(), c.chosen);
        r.Click(main.cmdOK);
        // The state names the primary's picture, whatever the further monitors show.
        EXPECT_EQ(r.app.State.CurrentFile, pics[static_cast<std::size_t>(c.chosen)]);
        const auto file = bmp::Decode(*r.os.files.Get(r.app.State.BmpPath));
        ASSERT_TRUE(file);
        std::vector<int> shown;
        // The bounding rectangle starts at the left monitor: it at 0, the primary at 30, the
        // right one at 90; one monitor alone at 0.
        for (const int left :
             c.arrangement.size() == 1 ? std::vector<int>{0} : std::vector<int>{30, 0, 90}) {
            // Counts red pixels from the monitor's left edge and stops at its width of 30: 12 red
            // pixels mean entry 2.
            int width = 0;
            while (width < 30 && file->Pixel(left + width, 0) == Rgb{200, 10, 10})
                ++width;
            shown.push_back(width - 10);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(r.IniBytes(), settings) << "no list position moves";
    }
}

TEST_F(MainWindow, RemoveWallpaperClearsItEvenWhenOnlyComposing) {
    // MakeOnly holds back the wallpaper when a picture is composed, but it must not hold back
    // taking one away.
    app.State.MakeOnly = 1;
    os.desktop.Wallpaper = L"C:\\old.bmp";
    Click(Open().cmdDel);
    EXPECT_EQ(os.desktop.Wallpaper, L"");
    // The old wallpaper was put in place by assignment, so the one call counted is the click's.
    EXPECT_EQ(os.desktop.WallpaperCalls, 1);
}

TEST_F(MainWindow, DroppedPicturesJoinTheListSortedAndTheLastIsPreviewed) {
    const auto first = Pics(L"p", 1);
    List(L"a.lst", first);
    frmMain& main = Open();
    const std::wstring c = Pic(L"c.jpg", 7, 2); // a BMP under a JPEG name decodes by content
    const std::wstring a = Pic(L"a.BMP", 5, 2);
    const std::wstring gif = Pic(L"b.gif");
    // Only the dropped pictures are sorted among themselves; they go after the entries already
    // there, so p0.bmp stays ahead of a.BMP. The last extension decides, which turns b.png.txt
    // down.
    NativeOf(main.view.lstFile()).Drop({c, a, gif, Pic(L"b.png.txt")});
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{first[0], a, gif, c}));
    EXPECT_EQ(NativeOf(main.view.lstFile()).Items(),
              (std::vector<std::wstring>{L"p0.bmp", L"a.BMP", L"b.gif", L"c.jpg"}));
    EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), 3);
    ASSERT_TRUE(Previewing());
    // Width 7 is c.jpg, the last in sorted order; the last accepted file of the drop, b.gif, is 4
    // wide.
    EXPECT_EQ(PreviewWidth(), 7);
    EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), L"4/4");

    // Duplicates, within a drop and against the list, are added again.
    NativeOf(main.view.lstFile()).Drop({a, a});
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{first[0], a, gif, c, a, a}));
    EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), L"6/6");
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

// The preview and the viewer show a transparent picture over the desktop's background colour,
// as the wallpaper will.
TEST_F(MainWindow, TransparentPicturePreviewsOverTheBackgroundColour) {
    // The desktop gives its colour as three decimal numbers in one string; the clear pixels below
    // must come out as the same three values.
    os.desktop.Background = L"58 110 165";
    const std::wstring png = L"C:\\P\\clear.PNG";
    os.files.Put(png, TestPicture("png-alpha.png"));
    List(L"a.lst", {png});
    frmMain& main = Open();
    ASSERT_TRUE(Previewing());
    const auto& shown = NativeOf(main.view.imgImage()).Picture();
    // The preview holds a picture already laid over the colour, so no alpha is left for the
    // drawing to deal with.
    EXPECT_FALSE(shown->HasAlpha());
    EXPECT_EQ(shown->Pixel(24, 8), (Rgb{58, 110, 165})) << "the clear block";
    EXPECT_EQ(shown->Pixel(40, 8), BlockColours[2]) << "an opaque block";
    EXPECT_EQ(NativeOf(main.view.lblXYSize()).Text(), L"X=48 Y=32");
    // This compares pointers: both controls share one picture object.
    EXPECT_EQ(main.view.picImage().Picture(), shown) << "the viewer's picture";
}

TEST_F(MainWindow, DropsWithoutAcceptablePicturesChangeNothing) {
    const auto first = Pics(L"p", 2);
    List(L"a.lst", first);
    frmMain& main = Open();
    // An accepted drop would move to the last row, so starting from row 0 of two makes such a move
    // visible.
    Choose(main.view.lstFile(), 0);
    // A folder with a picture's extension: the name alone does not make it a picture.
    os.files.PutFolder(L"C:\\P\\x.jpg");
    // The hidden and the system file hold a real picture, so their attributes are the only reason
    // left to refuse them.
    const std::string bytes = *os.files.Get(first[0]);
    os.files.Put(L"C:\\P\\hidden.bmp", bytes, {.Hidden = true});
    os.files.Put(L"C:\\P\\system.jpg", bytes, {.System = true});
    // Each drop holds refused files of one kind or another and nothing else; the last one is
    // empty.
    const std::vector<std::vector<std::wstring>> drops = {
        {L"C:\\P\\x.jpg"},
        {Pic(L"b.jpgx"), Pic(L"t.txt"), L"C:\\P\\missing.bmp"},
        {L"C:\\P\\hidden.bmp", L"C:\\P\\system.jpg"},
        {},
    };
    for (const auto& drop : drops) {
        NativeOf(main.Form).Drop(drop);
        EXPECT_EQ(Paths(), first);
        EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), 0) << "the current row stays";
    }
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(MainWindow, EveryPartOfTheWindowTakesDrops) {
    frmMain& main = Open();
    const std::wstring pic = Pic(L"d.bmp");
    // A control added to the window needs an entry here, because a drop arrives at the control it
    // lands on and not at the form behind it.
    std::vector<ui::Control*> targets = {
        &main.view.fraImage(), &main.view.imgImage(), &main.view.lblNo(), &main.view.lblXYSize(),
        &main.cmdVersion,      &main.frmSetting,      &main.cmbType,      &main.cmbPoint,
        &main.lblTime1,        &main.txtTime,         &main.lblTime,      &main.fraButton,
        &main.cmdOK,           &main.cmdDel,          &main.cmdIcon,      &main.cmdFile,
        &main.cmdSet,          &main.cmdEnd,          &main.fraList(),    &main.view.cmbList(),
        &main.view.lstFile()};
    // The same picture is dropped each time. Duplicates are accepted, so a drop that is taken adds
    // exactly one entry and one that is ignored stops the count.
    std::size_t expected = 0;
    for (ui::Control* target : targets) {
        NativeOf(*target).Drop({pic});
        EXPECT_EQ(Paths().size(), ++expected);
    }
    NativeOf(main.Form).Drop({pic});
    EXPECT_EQ(Paths().size(), ++expected);
    EXPECT_EQ(main.view.lstFile().ListIndex(), static_cast<int>(expected) - 1);
}

TEST_F(MainWindow, DropsStopAtTheListLimit) {
    std::vector<std::wstring> full;
    // 4998 entries leave two free places below the limit of 5000, for five dropped files.
    for (int i = 0; i < 4998; ++i)
        full.push_back(Pic(L"f" + std::to_wstring(i) + L".bmp"));
    List(L"a.lst", full);
    frmMain& main = Open();
    const std::vector<std::wstring> dropped = {Pic(L"e.bmp"), Pic(L"b.bmp"), Pic(L"d.bmp"),
                                               Pic(L"a.bmp"), Pic(L"c.bmp")};
    // The drop is sorted before it is cut: a.bmp and b.bmp get the two places, although e.bmp came
    // first.
    NativeOf(main.view.lstFile()).Drop(dropped);
    auto expected = full;
    expected.push_back(L"C:\\P\\a.bmp");
    expected.push_back(L"C:\\P\\b.bmp");
    EXPECT_EQ(Paths(), expected);
    EXPECT_EQ(main.view.lstFile().ListIndex(), 4999);

    // A full list takes nothing more; the last entry is shown again.
    Choose(main.view.lstFile(), 0);
    NativeOf(main.view.lstFile()).Drop({Pic(L"z.bmp")});
    EXPECT_EQ(Paths().size(), 5000u);
    EXPECT_EQ(main.view.lstFile().ListIndex(), 4999);
}

// Painting a list after every entry made a large drop take many seconds on Windows: the
// panel and the scratch list are filled inside one update each, with room made once.
TEST_F(MainWindow, ADropFillsEachListInOneUpdate) {
    List(L"a.lst", Pics(L"p", 2));
    frmMain& main = Open();
    // In reverse order the files give the sort something to do.
    auto dropped = Pics(L"d", 40);
    std::reverse(dropped.begin(), dropped.end());
    ui::ListBox* lists[] = {&main.view.lstFile(), &main.view.lstPath(), &main.view.lstWork()};
    // The counters already include the filling at the opening, so the values before the drop are
    // kept and only the growth is checked.
    std::vector<int> paints;
    std::vector<int> reserved;
    for (ui::ListBox* list : lists) {
        paints.push_back(NativeOf(*list).Paints());
        reserved.push_back(NativeOf(*list).Reserved());
    }
    NativeOf(main.view.lstFile()).Drop(dropped);
    ASSERT_EQ(Paths().size(), 42u);
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        const MemoryControl& native = NativeOf(*lists[i]);
        // The bound stays at 2 however many files are dropped; painting per entry would give at
        // least 40.
        EXPECT_LE(native.Paints() - paints[i], 2) << "emptied, then filled: list " << i;
        EXPECT_GE(native.Reserved() - reserved[i], 40) << "list " << i;
        // Drawing is held back during the update and must be on again afterwards, or the list
        // would no longer show its changes.
        EXPECT_TRUE(native.Redrawing()) << "list " << i;
    }
}

TEST_F(MainWindow, ADropOfMoreFilesThanAListCanCountTakesNothing) {
    const std::wstring pic = Pic(L"a.bmp");
    // At 32767, the largest signed 16-bit count, the drop is taken and cut to the list limit of
    // 5000. One file more and the whole drop is refused, not cut.
    const struct {
        std::size_t files;
        std::size_t added;
    } cases[] = {{32767, 5000}, {32768, 0}};
    for (const auto& c : cases) {
        Rig r;
        // This Rig has a file store of its own, so the picture is put there again under the same
        // path.
        r.Pic(L"a.bmp");
        frmMain& main = r.Open();
        // One path repeated is enough, since duplicates count as entries of their own.
        NativeOf(main.Form).Drop(std::vector<std::wstring>(c.files, pic));
        EXPECT_EQ(r.Paths().size(), c.added) << c.files;
    }
}

// Any name the file system allows is kept (the list goes to its UTF-8 form); only a name with a
// lone surrogate, which no text can hold, is left out and counted.
TEST_F(MainWindow, PicturesWhosePathTheListCannotHoldAreSkippedAndCounted) {
    frmMain& main = Open();
    // A low surrogate without the high one that must come before it.
    const std::wstring lone(1, static_cast<wchar_t>(0xDC00));
    const std::wstring skipped = Pic(lone + L".jpg");
    const std::wstring also = Pic(L"x" + lone + L".bmp");
    const std::vector<std::wstring> kept = {Pic(L"☃.jpg"), Pic(L"表.bmp"), Pic(L"\uD55C.png")};
    NativeOf(main.view.lstFile()).Drop({skipped, kept[0], kept[1], also, kept[2]});
    // Both sides are sorted, because the order these names come in is not what is tested here.
    auto sorted = Paths();
    std::sort(sorted.begin(), sorted.end());
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Information);
    // The message begins with the number of files left out, two of the five.
    EXPECT_EQ(os.dialogs.Messages[0].Text.substr(0, 2), L"2 ");
}

TEST_F(MainWindow, ListSwitch) {
    const auto a = Pics(L"a", 3);
    const auto b = Pics(L"b", 2);
    List(L"a.lst", a);
    List(L"b.lst", b);
    os.files.Put(Dir + L"empty.lst", "");
    List(L"c.lst", {});
    frmMain& main = Open(); // a.lst, row 0
    // Rows in the combo, which follows the order in which the files were put above.
    const int B = 1, Empty = 2, C = 3;
    const std::wstring extra = Pic(L"extra.bmp", 9, 9);

    // Re-choosing the shown list reads it again: the dropped entry was never written.
    NativeOf(main.view.lstFile()).Drop({extra});
    Choose(main.view.cmbList(), 0);
    EXPECT_EQ(Paths(), a);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(a));
    EXPECT_EQ(main.view.lstFile().ListIndex(), 0);
    EXPECT_EQ(PreviewWidth(), 10);

    // Leaving for another list writes the one left.
    NativeOf(main.view.lstFile()).Drop({extra});
    Choose(main.view.cmbList(), B);
    auto aSaved = a;
    aSaved.push_back(extra);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(aSaved));
    EXPECT_EQ(Paths(), b);
    EXPECT_EQ(app.State.ListName, L"b.lst");
    EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), L"1/2");

    // A list gone meanwhile: the panel empties, the preview stays.
    os.files.Delete(Dir + L"c.lst");
    Choose(main.view.cmbList(), C);
    EXPECT_EQ(ListFile(L"b.lst"), Rig::ListBytes(b));
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(app.State.ListName, L"c.lst");
    ASSERT_TRUE(Previewing());
    // Still b0.bmp, the 10 pixel wide first entry of the list shown before.
    EXPECT_EQ(PreviewWidth(), 10);
    EXPECT_FALSE(ListFile(L"c.lst")) << "not written before it is left";

    // A zero-byte list clears the preview picture.
    Choose(main.view.cmbList(), B);
    EXPECT_EQ(ListFile(L"c.lst"), "") << "the empty panel written on leaving";
    Choose(main.view.cmbList(), Empty);
    EXPECT_TRUE(Paths().empty());
    EXPECT_FALSE(Previewing());
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(MainWindow, ListManagementButtonWritesThePanelFirst) {
    const auto a = Pics(L"a", 2);
    List(L"a.lst", a);
    frmMain& main = Open();
    const std::wstring dropped = Pic(L"new.bmp");
    NativeOf(main.view.lstFile()).Drop({dropped});
    // The click does not return until the list manager closes, so the step that closes it is
    // queued first and runs inside the manager's loop.
    os.uiBackend.Post([&] { os.uiBackend.Forms().back()->Close(); });
    Click(main.cmdFile);
    auto saved = a;
    saved.push_back(dropped);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(saved)) << "the list manager reads the file";
}

TEST_F(MainWindow, ListManagementOpensTheListManagerModallyAndTakesItsListsBack) {
    const auto a = Pics(L"a", 2);
    const auto b = Pics(L"b", 3);
    List(L"a.lst", a);
    List(L"b.lst", b);
    frmMain& main = Open();
    const std::wstring dropped = Pic(L"new.bmp");
    NativeOf(main.view.lstFile()).Drop({dropped});
    // One form more than this inside the posted step proves that the step runs with the manager
    // open and not before.
    const std::size_t formsBefore = os.uiBackend.Forms().size();
    std::wstring caption;
    bool ownerEnabled = true;
    std::vector<std::wstring> names, shown;
    // Everything to be checked later is copied into locals here, while the manager is still open.
    // An ASSERT that fails in this step leaves the step only, not the test.
    os.uiBackend.Post([&] {
        ASSERT_EQ(os.uiBackend.Forms().size(), formsBefore + 1);
        MemoryForm& manager = *os.uiBackend.Forms().back();
        caption = manager.Caption();
        ownerEnabled = NativeOf(main.Form).Enabled();
        const auto lists = ListsOf(*os.uiBackend.Forms().back()); // cmbList, lstFile, lstPath, ...
        ASSERT_GE(lists.size(), 3u);
        names = lists[0]->Items();
        shown = lists[2]->Items();
        // The manager is left on another list than the main window had, to show which of the two
        // the main window goes on with.
        lists[0]->ClickEntry(1); // b.lst
        manager.Close();
    });
    Click(main.cmdFile);

    EXPECT_EQ(caption, L"リスト管理画面");
    EXPECT_FALSE(ownerEnabled) << "modal";
    EXPECT_TRUE(NativeOf(main.Form).Enabled());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.lst", L"b.lst"}));
    auto saved = a;
    saved.push_back(dropped);
    EXPECT_EQ(shown, saved) << "read from the file that the main window wrote first";
    // The main window reads the names anew and follows the manager to b.lst, while a.lst keeps the
    // entry dropped before.
    EXPECT_EQ(NativeOf(main.view.cmbList()).Items(), names);
    EXPECT_EQ(NativeOf(main.view.cmbList()).Current(), 1) << "the list the manager showed last";
    EXPECT_EQ(app.State.ListName, L"b.lst");
    EXPECT_EQ(Paths(), b);
    EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), 0);
    EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), L"1/3") << "its first entry previewed";
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(saved));
    // Closing the manager also stores its two Form values, in a section apart from the main
    // window's.
    EXPECT_EQ(GetIniValue(app.Settings(), L"List", L"FormXS"), L"6840");
    EXPECT_EQ(GetIniValue(app.Settings(), L"List", L"FormYS"), L"7485");
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(MainWindow, AListThatCannotBeWrittenKeepsTheListManagerClosed) {
    const auto a = Pics(L"a", 2);
    List(L"a.lst", a);
    frmMain& main = Open();
    const std::wstring dropped = Pic(L"new.bmp");
    NativeOf(main.view.lstFile()).Drop({dropped});
    // Set after the opening, so the list was read normally and only saving it fails.
    os.files.FailWritesTo(Dir + L"a.lst");
    const std::size_t formsBefore = os.uiBackend.Forms().size();
    os.dialogs.Reply = Answer::No; // stays with the entries
    // No closing step is posted this time, because no manager may open.
    Click(main.cmdFile);
    EXPECT_EQ(os.uiBackend.Forms().size(), formsBefore)
        << "its closing would read the old file here";
    // A question and not a notice: there is a choice between staying with the changes and going on
    // without them.
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Question);
    auto entries = a;
    entries.push_back(dropped);
    EXPECT_EQ(Paths(), entries);
}

TEST_F(MainWindow, AListThatCannotBeWrittenIsReportedAndKept) {
    const auto a = Pics(L"a", 3);
    List(L"a.lst", a);
    frmIcon& tray = windows.Icon();
    tray.Load();
    frmMain& main = Open();
    const std::wstring dropped = Pic(L"new.bmp");
    NativeOf(main.view.lstFile()).Drop({dropped});
    os.files.FailWritesTo(Dir + L"a.lst");

    // The entries still go to the tray: the panel kept them after the failed write.
    Click(main.cmdEnd);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    // At the close there is nothing to choose, so the user is only told, and the window closes all
    // the same.
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Information);
    EXPECT_NE(os.dialogs.Messages[0].Text.find(L"a.lst"), std::wstring::npos);
    auto entries = a;
    entries.push_back(dropped);
    EXPECT_EQ(NativeOf(tray.lstPath).Items(), entries);
    // The dropped entry was the current row, and the state takes it although its list could not be
    // saved.
    EXPECT_EQ(app.State.CurrentFile, dropped);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(a)) << "the old file survives";
    EXPECT_FALSE(app.State.MainOpen) << "the close goes on";
}

TEST_F(MainWindow, MessagesThatBreakALineBreakItWithCrLf) {
    List(L"a.lst", Pics(L"a", 1));
    frmMain& main = Open();
    NativeOf(main.view.lstFile()).Drop({Pic(L"new.bmp")}); // a change the close cannot save
    os.files.FailWritesTo(Dir + L"a.lst");
    Click(main.cmdEnd);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Text,
              L"リストファイル「a.lst」に書き込めませんでした。\r\n変更は保存されていません。");
    const std::wstring unkept(SettingsUnkeptMessage);
    // Walks through each line feed and looks for a carriage return in front of it. The test for at
    // > 0 keeps at - 1 inside the text when it begins with a line feed.
    for (std::size_t at = unkept.find(L'\n'); at != std::wstring::npos;
         at = unkept.find(L'\n', at + 1))
        EXPECT_TRUE(at > 0 && unkept[at - 1] == L'\r') << at;
    // Without a line break in the text the loop above would check nothing and still pass.
    EXPECT_NE(unkept.find(L'\n'), std::wstring::npos);
}

TEST_F(MainWindow, AListThatCannotBeWrittenAtASwitchStaysShownWithItsEntries) {
    const auto a = Pics(L"a", 2);
    const auto b = Pics(L"b", 3);
    List(L"a.lst", a);
    List(L"b.lst", b);
    frmMain& main = Open();
    // A width of 9 tells the dropped picture from a0 and a1, which are 10 and 11 wide.
    const std::wstring dropped = Pic(L"new.bmp", 9, 9);
    NativeOf(main.view.lstFile()).Drop({dropped});
    auto entries = a;
    entries.push_back(dropped);
    os.files.FailWritesTo(Dir + L"a.lst");

    os.dialogs.Reply = Answer::No; // stays with the entries
    // The click itself puts the combo on b.lst, so staying with a.lst means moving the combo back.
    Choose(main.view.cmbList(), 1);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Question);
    EXPECT_EQ(NativeOf(main.view.cmbList()).Current(), 0) << "the combo shows the list kept";
    EXPECT_EQ(main.view.cmbList().Text(), L"a.lst");
    EXPECT_EQ(app.State.ListName, L"a.lst");
    EXPECT_EQ(Paths(), entries);
    EXPECT_EQ(NativeOf(main.view.lstFile()).Current(), 2) << "the entry shown stays shown";
    EXPECT_EQ(PreviewWidth(), 9);

    // The user tries again once the file can be written.
    os.files.AllowWritesTo(Dir + L"a.lst");
    Choose(main.view.cmbList(), 1);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(entries));
    EXPECT_EQ(Paths(), b);
    // Still the one message from the first try: the second was saved without a question.
    EXPECT_EQ(os.dialogs.Messages.size(), 1u);
}

// A list on a read-only medium: nothing changed, nothing is lost, and the user goes where they
// asked without a word; with entries dropped since, they choose between staying with them and
// going on without them.
TEST_F(MainWindow, AListThatCannotBeWrittenIsLeftSilentlyUnlessItHoldsChanges) {
    const auto a = Pics(L"a", 2);
    const auto b = Pics(L"b", 3);
    List(L"a.lst", a);
    List(L"b.lst", b);
    // A read-only file can still be read, so the list opens as usual and only saving it is ruled
    // out.
    os.files.SetAttributes(Dir + L"a.lst", {.ReadOnly = true});
    frmMain& main = Open();
    // Opens the list manager and closes it again: what it showed, or nothing if it did not open.
    const auto managerShows = [&]() -> std::optional<std::vector<std::wstring>> {
        // Counted before the click, so that the posted step can tell whether a manager has opened.
        // If none has, it does nothing and the result stays without a value.
        const std::size_t before = os.uiBackend.Forms().size();
        std::optional<std::vector<std::wstring>> shown;
        os.uiBackend.Post([&] {
            if (os.uiBackend.Forms().size() != before + 1)
                return;
            // Index 2 is the list with the full paths, which can be compared with Paths()
            // directly.
            shown = ListsOf(*os.uiBackend.Forms().back())[2]->Items();
            os.uiBackend.Forms().back()->Close();
        });
        Click(main.cmdFile);
        return shown;
    };

    // The button saves the panel first, but an unchanged panel loses nothing when that fails, so
    // the manager opens without a question.
    EXPECT_EQ(managerShows(), a);
    EXPECT_EQ(Paths(), a);
    Choose(main.view.cmbList(), 1);
    EXPECT_EQ(Paths(), b) << "the switch goes on";
    Choose(main.view.cmbList(), 0);
    EXPECT_EQ(Paths(), a);
    EXPECT_TRUE(os.dialogs.Messages.empty()) << "nothing was lost, nothing is said";

    NativeOf(main.view.lstFile()).Drop({Pic(L"new.bmp")});
    auto changed = a;
    changed.push_back(L"C:\\P\\new.bmp");
    // Both questions share this first line; the second one names where the user was going.
    const std::wstring told =
        L"リストファイル「a.lst」に書き込めないため、変更を保存できません。\r\n";
    os.dialogs.Reply = Answer::No;
    const struct {
        bool toManager;
        const wchar_t* question;
    } cases[] = {
        {true, L"変更を破棄して、リスト管理画面を開きますか？"},
        {false, L"変更を破棄して、他のリストに切り替えますか？"},
    };
    // Both cases run on the same window: the answer No gives nothing up, so the second case finds
    // the same changes as the first.
    for (const auto& c : cases) {
        os.dialogs.Messages.clear();
        const std::size_t before = os.uiBackend.Forms().size();
        if (c.toManager)
            Click(main.cmdFile);
        else
            Choose(main.view.cmbList(), 1);
        ASSERT_EQ(os.dialogs.Messages.size(), 1u);
        EXPECT_EQ(os.dialogs.Messages[0].Text, told + c.question);
        EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Question);
        EXPECT_EQ(os.uiBackend.Forms().size(), before) << "no list manager";
        EXPECT_EQ(main.view.cmbList().Text(), L"a.lst");
        EXPECT_EQ(Paths(), changed) << "stays with the changes";
    }

    // Going on without them: the list manager shows the list as its file holds it, and so does
    // this window once it closes; a switch goes on to the other list.
    os.dialogs.Messages.clear();
    os.dialogs.Reply = Answer::Yes;
    // Yes gives up new.bmp: the manager, and the panel after it, show the two entries that are in
    // the file.
    EXPECT_EQ(managerShows(), a);
    EXPECT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(Paths(), a);
    // The earlier change was given up, so it takes a new one for the switch to ask again.
    NativeOf(main.view.lstFile()).Drop({Pic(L"new.bmp")});
    Choose(main.view.cmbList(), 1);
    EXPECT_EQ(os.dialogs.Messages.size(), 2u);
    EXPECT_EQ(Paths(), b);
    EXPECT_EQ(ListFile(L"a.lst"), Rig::ListBytes(a));
    Choose(main.view.cmbList(), 0);
    Click(main.cmdEnd);
    EXPECT_EQ(os.dialogs.Messages.size(), 2u) << "the close has nothing to tell either";
    EXPECT_FALSE(app.State.MainOpen);
}

TEST_F(MainWindow, AnUnreadableListIsNeverWritten) {
    List(L"a.lst", Pics(L"a", 2));
    const auto b = Pics(L"b", 2);
    List(L"b.lst", b);
    // Set before the window opens, so here it is the read at the start that fails. In the tests
    // that set it after the opening, only saving is hit.
    os.files.FailWritesTo(Dir + L"a.lst");
    frmMain& main = Open();
    ASSERT_EQ(os.dialogs.Messages.size(), 1u) << "the read failure only";
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Error);
    // The panel is empty while the file still has two entries. Writing this panel back would wipe
    // them, which is why a list that could not be read must not be written.
    EXPECT_TRUE(Paths().empty());
    // What was dropped onto it cannot be kept there: the user hears so before it goes.
    NativeOf(main.view.lstFile()).Drop({Pic(L"new.bmp"), Pic(L"new2.bmp")});
    // Runs while the message is up, so it sees whether the two entries are still in the panel at
    // that moment.
    os.dialogs.WhileShown = [&] { EXPECT_EQ(Paths().size(), 2u) << "told before they go"; };
    Choose(main.view.cmbList(), 1);
    // Taken away again, because the check expects two entries and would not suit a later message.
    os.dialogs.WhileShown = nullptr;
    EXPECT_EQ(Paths(), b);
    ASSERT_EQ(os.dialogs.Messages.size(), 2u) << "no write was tried, nothing else was said";
    EXPECT_EQ(os.dialogs.Messages[1].Kind, MessageKind::Information);
    // The message names the list and gives the number of entries that go, two.
    EXPECT_NE(os.dialogs.Messages[1].Text.find(L"「a.lst」"), std::wstring::npos);
    EXPECT_NE(os.dialogs.Messages[1].Text.find(L"2 個"), std::wstring::npos);

    // Once another list was read, that one is written again.
    Click(main.cmdEnd);
    EXPECT_EQ(os.dialogs.Messages.size(), 2u);
    EXPECT_EQ(ListFile(L"b.lst"), Rig::ListBytes(b));

    // Nothing dropped, nothing to say: at a switch, choosing it again, or at the close.
    Rig r;
    r.List(L"a.lst", r.Pics(L"a", 2));
    r.List(L"b.lst", r.Pics(L"b", 1));
    r.os.files.FailWritesTo(Dir + L"a.lst");
    frmMain& quiet = r.Open();
    // Choosing the shown list again reads it again. The three failures are the start, this choice
    // and the return from b.lst.
    r.Choose(quiet.view.cmbList(), 0);
    r.Choose(quiet.view.cmbList(), 1);
    r.Choose(quiet.view.cmbList(), 0);
    r.Click(quiet.cmdEnd);
    EXPECT_EQ(r.os.dialogs.Messages.size(), 3u) << "only the three read failures";
}

TEST_F(MainWindow, PreviewShowsPositionAndSize) {
    const std::vector<std::wstring> pics = {Pic(L"1.bmp", 20, 20), Pic(L"2.bmp", 30, 20),
                                            Pic(L"3.bmp", 640, 480), Pic(L"4.bmp", 1600, 400),
                                            Pic(L"5.bmp", 50, 20)};
    List(L"a.lst", pics);
    frmMain& main = Open();
    // Begins at row 2, because row 0 is already shown when the window opens and choosing it first
    // would prove little.
    const struct {
        int row;
        const wchar_t* no;
        const wchar_t* size;
    } cases[] = {
        {2, L"3/5", L"X=640 Y=480"}, {3, L"4/5", L"X=1600 Y=400"}, {0, L"1/5", L"X=20 Y=20"}};
    for (const auto& c : cases) {
        Choose(main.view.lstFile(), c.row);
        EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), c.no);
        EXPECT_EQ(NativeOf(main.view.lblXYSize()).Text(), c.size);
        ASSERT_TRUE(Previewing());
        // Pointers are compared, so equal content in two separate pictures would not pass.
        EXPECT_EQ(NativeOf(main.view.imgImage()).Picture(),
                  NativeOf(main.view.picImage()).Picture())
            << "the viewer's copy is the same picture";
    }

    // Gone, or no picture at all: the picture goes, the labels stay.
    os.files.Delete(pics[3]);
    os.files.Put(pics[4], "not a picture");
    for (const int row : {3, 4}) {
        // Row 2 is shown again before each failing row, so the labels left standing are known: 3/5
        // and 640 by 480.
        Choose(main.view.lstFile(), 2);
        ASSERT_TRUE(Previewing());
        Choose(main.view.lstFile(), row);
        EXPECT_FALSE(Previewing()) << row;
        EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), L"3/5") << row;
        EXPECT_EQ(NativeOf(main.view.lblXYSize()).Text(), L"X=640 Y=480") << row;
    }
}

TEST_F(MainWindow, ViewerShowsThePictureAtItsSizeAndClosesOnDoubleClick) {
    // On the 1024 x 768 screen; a side that does not fit starts at the screen's edge.
    const struct {
        const wchar_t* name;
        int width, height;
        bool byCloseBox;
    } cases[] = {{L"view.bmp", 640, 480, false},
                 {L"wide.bmp", 1100, 300, false},
                 {L"tall.bmp", 300, 766, true}};
    std::vector<std::wstring> paths;
    for (const auto& c : cases)
        paths.push_back(Pic(c.name, c.width, c.height));
    List(L"a.lst", paths);
    frmMain& main = Open();
    // Half of the free space, or 0 when nothing is free: 1024 and 624 give 200, while 1024 and
    // 1102 give 0.
    const auto centred = [](int space, int size) { return space > size ? (space - size) / 2 : 0; };

    // Each opening measures its own picture: one viewer after the other.
    for (int row = 0; row < 3; ++row) {
        const auto& c = cases[row];
        Choose(main.view.lstFile(), row);
        const std::size_t formsBefore = os.uiBackend.Forms().size();
        std::wstring caption;
        ui::PixelSize client{};
        ui::PixelRect bounds{};
        bool ownerEnabled = true, ranAfterClose = false;
        std::shared_ptr<const Image> shown;
        // Runs inside the viewer's modal loop, the only time its form can be measured and the main
        // window found disabled.
        os.uiBackend.Post([&] {
            ASSERT_EQ(os.uiBackend.Forms().size(), formsBefore + 1);
            MemoryForm& viewer = *os.uiBackend.Forms().back();
            caption = viewer.Caption();
            client = viewer.ClientSize();
            bounds = viewer.Bounds();
            ownerEnabled = NativeOf(main.Form).Enabled();
            const auto pictures =
                ControlsOf(viewer, {ui::ControlKind::ImageBox, ui::ControlKind::PictureBox});
            ASSERT_EQ(pictures.size(), 1u);
            shown = pictures[0]->Picture();
            // The viewer can be closed in two ways, and the table has both tried.
            if (c.byCloseBox)
                viewer.Close();
            else
                pictures[0]->DoubleClick();
        });
        // Queued behind the closing step. A viewer loop that went on after its window closed would
        // run this as well; it has to wait for RunLoop below.
        os.uiBackend.Post([&] { ranAfterClose = true; });
        NativeOf(main.view.imgImage()).DoubleClick();

        EXPECT_EQ(caption, std::wstring(c.name) + L" (" + std::to_wstring(c.width) + L"-" +
                               std::to_wstring(c.height) + L")");
        // The client area is two pixels larger than the picture each way, so the picture 766 high
        // fills the 768 rows of the screen exactly.
        EXPECT_EQ(client.Width, c.width + 2) << c.name;
        EXPECT_EQ(client.Height, c.height + 2) << c.name;
        EXPECT_EQ(bounds.Left, centred(1024, bounds.Width)) << c.name;
        // The top edge may be one pixel off the halved value, while the left edge has to match.
        EXPECT_LE(std::abs(bounds.Top - centred(768, bounds.Height)), 1) << c.name;
        EXPECT_FALSE(ownerEnabled) << "modal";
        ASSERT_TRUE(shown) << c.name;
        EXPECT_EQ(shown->Size(), (PictureSize{c.width, c.height})) << c.name;
        EXPECT_FALSE(ranAfterClose) << "closing ended the viewer's loop at once";
        EXPECT_TRUE(NativeOf(main.Form).Enabled());
        // Runs the step left over from this round, so that it does not turn up in the next
        // viewer's loop.
        os.uiBackend.RunLoop();
    }

    // Without a picture in the preview no viewer opens.
    const std::size_t formsBefore = os.uiBackend.Forms().size();
    // Row 2 is current by now, so choosing row 0 really tries to open the deleted file.
    os.files.Delete(paths[0]);
    Choose(main.view.lstFile(), 0);
    ASSERT_FALSE(Previewing());
    NativeOf(main.view.imgImage()).DoubleClick();
    EXPECT_EQ(os.uiBackend.Forms().size(), formsBefore);
    EXPECT_EQ(ui.LoadedForms(), 1u);
}

// A JPEG larger than the preview square is decoded only as large as the square needs, while
// the size label and the viewer give the upright picture at its own size.
TEST_F(MainWindow, LargeJpegIsPreviewedReducedAndViewedAtItsOwnSize) {
    const std::string bands = TestPicture("bands.jpg"); // 512 x 1100
    os.files.Put(L"C:\\P\\bands.jpg", bands);
    // Exif orientation 8 asks for a quarter turn, which swaps the sides: stored as 512 x 1100, the
    // picture is 1100 x 512 upright.
    os.files.Put(L"C:\\P\\turned.jpg", WithExifOrientation(bands, 8, false));
    List(L"a.lst", {L"C:\\P\\bands.jpg", L"C:\\P\\turned.jpg"});
    frmMain& main = Open();
    // The 204-pixel square takes a half: a quarter would be narrower than the square.
    const struct {
        int row;
        const wchar_t* size;
        PictureSize preview, own;
    } cases[] = {{0, L"X=512 Y=1100", {256, 550}, {512, 1100}},
                 {1, L"X=1100 Y=512", {550, 256}, {1100, 512}}};
    for (const auto& c : cases) {
        Choose(main.view.lstFile(), c.row);
        EXPECT_EQ(NativeOf(main.view.lblXYSize()).Text(), c.size);
        ASSERT_TRUE(Previewing());
        EXPECT_EQ(NativeOf(main.view.imgImage()).Picture()->Size(), c.preview) << c.row;
        std::shared_ptr<const Image> shown;
        os.uiBackend.Post([&] {
            const auto pictures =
                ControlsOf(*os.uiBackend.Forms().back(),
                           {ui::ControlKind::ImageBox, ui::ControlKind::PictureBox});
            ASSERT_EQ(pictures.size(), 1u);
            shown = pictures[0]->Picture();
            pictures[0]->DoubleClick();
        });
        NativeOf(main.view.imgImage()).DoubleClick();
        ASSERT_TRUE(shown) << c.row;
        EXPECT_EQ(shown->Size(), c.own) << c.row;
        // The turned photo's upper left block is the stored picture's lower left one.
        EXPECT_LE(std::abs(shown->Pixel(50, 10).R - BandColours[0].R), 10) << c.row;
        os.uiBackend.RunLoop();
    }
}

TEST_F(MainWindow, OpeningReadsAndDecodesTheRememberedEntryOnce) {
    // The switch to the list makes entry 1 current, then the start the remembered one: when
    // both are the same, it is opened once and decoded once the window waits for the user.
    const struct {
        const char* fileNo;
        int opened;
        const wchar_t* no;
    } cases[] = {{"0", 1, L"1/3"}, {"2", 2, L"3/3"}};
    for (const auto& c : cases) {
        Rig r;
        r.List(L"a.lst", r.Pics(L"p", 3));
        r.Ini(std::string("[Main]\r\nList=a.lst\r\nFileNo=") + c.fileNo + "\r\n");
        // Holding the idle work back separates the two stages: the labels are set during the
        // opening, the picture only once the window is idle.
        r.os.uiBackend.HoldIdleWork = true;
        frmMain& main = r.Open();
        EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), c.no) << "at once";
        EXPECT_FALSE(r.Previewing());
        r.os.uiBackend.RunIdleWork();
        EXPECT_EQ(r.os.pictures.Opened, c.opened) << c.fileNo;
        ASSERT_TRUE(r.Previewing());
        // The width shows that the remembered entry was decoded, not the first one that the switch
        // had made current.
        EXPECT_EQ(r.PreviewWidth(), 10 + std::stoi(c.fileNo));
    }
}

TEST_F(MainWindow, TheStartTakesWhatWasReadAheadOfTheWindowOnce) {
    // The remembered list and its current picture are read while the window is made (here at
    // once, as a thread done in time would): the start takes them instead of reading again,
    // and reads for itself whatever else it comes to.
    const struct {
        const char* ini;
        int linesRead; // the list file (and the list read ahead for nothing)
        int opened;
        const wchar_t* no;
        int width;
    } cases[] = {
        {"List=a.lst\r\nFileNo=0", 1, 1, L"1/3", 10},
        {"List=a.lst\r\nFileNo=2", 1, 2, L"3/3", 12}, // entry 1 first, as the switch shows it
        {"List=a.lst\r\nFileNo=7", 1, 1, L"1/3", 10},
        {"List=A.LST\r\nFileNo=1", 2, 2, L"1/3", 10}, // a name that differs from the file's
        {"List=gone.lst\r\nFileNo=1", 1, 1, L"1/3", 10},
    };
    for (const auto& c : cases) {
        Rig r;
        r.List(L"a.lst", r.Pics(L"p", 3));
        r.Ini(std::string("[Main]\r\n") + c.ini + "\r\n");
        // Makes the reading ahead finish at once, so the counts do not depend on the timing of a
        // thread.
        r.os.files.BesideAtOnce = true;
        r.os.uiBackend.HoldIdleWork = true;
        frmMain& main = r.Open();
        r.os.uiBackend.RunIdleWork();
        EXPECT_EQ(r.os.files.LinesRead, c.linesRead) << c.ini;
        EXPECT_EQ(r.os.pictures.Opened, c.opened) << c.ini;
        EXPECT_EQ(NativeOf(main.view.lblNo()).Text(), c.no) << c.ini;
        EXPECT_EQ(r.Paths().size(), 3u) << c.ini;
        ASSERT_TRUE(r.Previewing()) << c.ini;
        EXPECT_EQ(r.PreviewWidth(), c.width) << c.ini;
    }
}

TEST_F(MainWindow, TheViewerDecodesOnlyWhatCanBeOnTheScreen) {
    // 512 x 1100 on a screen 768 high: the window is the whole picture's, the rows below the
    // screen never decoded.
    os.files.Put(L"C:\\P\\bands.jpg", TestPicture("bands.jpg"));
    List(L"a.lst", {L"C:\\P\\bands.jpg"});
    frmMain& main = Open();
    std::shared_ptr<const Image> shown;
    std::wstring caption;
    os.uiBackend.Post([&] {
        MemoryForm& viewer = *os.uiBackend.Forms().back();
        caption = viewer.Caption();
        // at() throws if the viewer has no such control, where an index would read past the end.
        shown = ControlsOf(viewer, {ui::ControlKind::PictureBox}).at(0)->Picture();
        viewer.Close();
    });
    NativeOf(main.view.imgImage()).DoubleClick();
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, L"bands.jpg (512-1100)");
    // The picture keeps its full size although some of its rows were not decoded, so caption and
    // window need no special case.
    EXPECT_EQ(shown->Size(), (PictureSize{512, 1100}));
    // Row 10 is on the screen; row 1000 lies below its 768 rows and stays black.
    const Rgb top = shown->Pixel(10, 10), below = shown->Pixel(10, 1000);
    EXPECT_GT(top.R + top.G + top.B, 0) << "decoded";
    EXPECT_EQ(below.R + below.G + below.B, 0) << "never decoded";
    os.uiBackend.RunLoop();
}

TEST_F(MainWindow, TheSessionCanEndWhileAModalWindowIsOpen) {
    // The system tells the windows in an order of its own: the list manager first, too.
    enum class Modal { Viewer, About, ListManager, ListManagerFirst };
    for (const Modal modal :
         {Modal::Viewer, Modal::About, Modal::ListManager, Modal::ListManagerFirst}) {
        const int m = static_cast<int>(modal);
        Rig r;
        const auto pics = r.Pics(L"p", 2);
        const auto other = r.Pics(L"q", 3);
        r.List(L"a.lst", pics);
        r.List(L"b.lst", other);
        // One that cannot be read is never written, whichever window goes first.
        r.List(L"c.lst", other);
        // Fails reads only; the file keeps its three entries, which the last check looks for.
        r.os.files.FailReadsOf(Dir + L"c.lst");
        frmMain& main = r.Open();
        r.Choose(main.view.lstFile(), 1);
        r.os.uiBackend.Post([&r, &main, modal] {
            // The list manager shows the other list when the session ends: the main window's
            // entries must not go into it.
            if (modal == Modal::ListManager || modal == Modal::ListManagerFirst)
                ListsOf(*r.os.uiBackend.Forms().back())[0]->ClickEntry(2);
            if (modal == Modal::ListManagerFirst) {
                // Tells the manager first and the main window second. The other branch leaves the
                // order to the backend.
                r.os.uiBackend.Forms().back()->EndSession();
                NativeOf(main.Form).EndSession();
            } else {
                r.os.uiBackend.EndSession();
            }
        });
        // Each of these clicks returns only once the modal loop is over, and here nothing but the
        // end of the session ends it.
        switch (modal) {
        case Modal::Viewer:
            NativeOf(main.view.imgImage()).DoubleClick();
            break;
        case Modal::About:
            r.Click(main.cmdVersion);
            break;
        case Modal::ListManager:
        case Modal::ListManagerFirst:
            r.Click(main.cmdFile);
            break;
        }
        EXPECT_EQ(r.ui.LoadedForms(), 0u) << m;
        // Closing first, the list manager handed its list to the main window, which closed
        // showing it.
        const bool handedBack = modal == Modal::ListManagerFirst;
        // Handed c.lst, which cannot be read, the main window has no entries: it stores -1 and no
        // current file. In the other cases the row chosen before, 1, still stands.
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"Main", L"FileNo"), handedBack ? L"-1" : L"1")
            << m;
        EXPECT_EQ(r.app.State.CurrentFile, handedBack ? L"" : pics[1]) << m;
        EXPECT_FALSE(r.app.State.MainOpen) << m;
        EXPECT_EQ(r.ListFile(L"a.lst"), Rig::ListBytes(pics)) << m;
        EXPECT_EQ(r.ListFile(L"b.lst"), Rig::ListBytes(other)) << m;
        // The file store still gives the bytes here although the program's own reads fail, so an
        // overwritten file would be noticed.
        EXPECT_EQ(r.ListFile(L"c.lst"), Rig::ListBytes(other)) << m;
    }
}

TEST_F(MainWindow, AboutWindowOpensModallyAndItsAddressOpensWithTheShell) {
    frmMain& main = Open();
    const std::size_t formsBefore = os.uiBackend.Forms().size();
    std::wstring caption, name, url;
    bool ownerEnabled = true;
    // Reads the window and clicks its address inside its modal loop, then closes it so that the
    // click on the button can return.
    os.uiBackend.Post([&] {
        ASSERT_EQ(os.uiBackend.Forms().size(), formsBefore + 1);
        MemoryForm& about = *os.uiBackend.Forms().back();
        caption = about.Caption();
        ownerEnabled = NativeOf(main.Form).Enabled();
        // In the order they were made, label 0 holds name and version and label 2 the address that
        // can be clicked.
        const auto labels = ControlsOf(about, {ui::ControlKind::Label});
        ASSERT_EQ(labels.size(), 3u);
        name = labels[0]->Text();
        url = labels[2]->Text();
        labels[2]->Click();
        EXPECT_TRUE(about.Visible()) << "the window stays open";
        about.Close();
    });
    Click(main.cmdVersion);
    EXPECT_EQ(caption, L"バージョン情報");
    EXPECT_EQ(name, L"Varonel Version 1.04");
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(url.empty());
    // The log joins the address and the folder it is opened in with a bar; the folder comes
    // without its last backslash.
    EXPECT_EQ(os.desktop.Opened, std::vector<std::wstring>{url + L"|C:\\Varonel"});
    EXPECT_TRUE(NativeOf(main.Form).Enabled());
}

} // namespace
} // namespace varonel::testing
