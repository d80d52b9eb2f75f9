/*
 * Checks the start of the program: which run an argument chooses, what Main puts into app.State,
 * and when the user hears that settings cannot be kept. The tests of Main make their own App and
 * Windows on the fixture's services, so they see a state that nothing has filled yet. Main reads
 * the process data and the settings file when it is called, so a test sets up both beforehand. If
 * another copy is running, Main ends before any of that reading.
 */
#include "core/Startup.h"

#include "app/Main.h"
#include "native/AppFixture.h"
#include "windows/Windows.h"
#include "windows/frmIcon.h"
#include "windows/frmMain.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

// Only the blanks at the ends go: "  s " becomes S, but "S J" keeps its inner blank and matches
// nothing. The full-width Ｓ is a different character from S. Whatever matches neither letter opens
// the main window.
TEST(ChooseRun, ArgumentIsUpperCasedAndTrimmed) {
    const struct {
        const wchar_t* argument;
        varonel::Run run;
    } cases[] = {
        {L"S", Run::ChangeOnce},   {L"s", Run::ChangeOnce},  {L"  s ", Run::ChangeOnce},
        {L"J", Run::Resident},     {L"j", Run::Resident},    {L" J  ", Run::Resident},
        {L"", Run::MainWindow},    {L"X", Run::MainWindow},  {L"SJ", Run::MainWindow},
        {L"S J", Run::MainWindow}, {L"Ｓ", Run::MainWindow}, {L"-S", Run::MainWindow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseRun(c.argument), c.run)
            << ::testing::PrintToString(std::wstring(c.argument));
}

TEST(Main, SecondCopyEndsBeforeReadingAnything) {
    AppFixture f;
    f.Ini("[Main]\r\nStartUp=3\r\n");
    f.os.process.OtherInstanceRunning = true;
    App app{f.os.Services(), f.os.ui};
    Windows windows{app};
    EXPECT_EQ(Main(app, windows), Outcome::EndProcess);
    // An empty path shows that Main returned before fixing the paths, and the mode 0 below that
    // the stored 3 was not read.
    EXPECT_EQ(app.State.AppPath, L"");
    EXPECT_EQ(app.State.StartUpMode, 0);
    EXPECT_EQ(f.IniBytes(), "[Main]\r\nStartUp=3\r\n");
}

TEST(Main, FixesPathsAndReadsTheStartUpSettings) {
    AppFixture f;
    // The quotes around the command are taken off when the value is read, so the state holds it
    // without them. Time belongs to section Icon and becomes SwitchSeconds.
    f.Ini("[Main]\r\nStartUp=2\r\nMake=1\r\nAfter=\"notify.exe /q\"\r\n[Icon]\r\nTime=90\r\n");
    f.os.process.Arguments = L"S"; // a run that opens no window: the flags stay as Main set them
    App app{f.os.Services(), f.os.ui};
    Windows windows{app};
    // Both flags are set beforehand, so finding them false afterwards proves that Main clears
    // them.
    app.State.Resident = app.State.MainOpen = true;
    Main(app, windows);
    EXPECT_TRUE(f.os.process.Claimed);
    EXPECT_EQ(app.State.AppPath, L"C:\\Varonel\\");
    EXPECT_EQ(app.State.ExePath, L"C:\\Varonel\\Varonel.exe");
    EXPECT_EQ(app.State.IniPath, L"C:\\Varonel\\Varonel.Ini");
    EXPECT_EQ(app.State.BmpPath, L"C:\\Varonel\\Varonel.Bmp");
    EXPECT_EQ(app.State.StartUpMode, 2);
    EXPECT_EQ(app.State.MakeOnly, 1);
    EXPECT_EQ(app.State.AfterCommand, L"notify.exe /q");
    EXPECT_EQ(app.State.SwitchSeconds, 90);
    EXPECT_FALSE(app.State.Resident);
    EXPECT_FALSE(app.State.MainOpen);
    EXPECT_EQ(app.State.CurrentFile, L"");
    EXPECT_EQ(app.State.WallType, 0);
    EXPECT_EQ(app.State.LastChange, L"");
}

TEST(Main, StartUpDefaultsWithoutASettingsFile) {
    AppFixture f;
    App app{f.os.Services(), f.os.ui};
    Windows windows{app};
    Main(app, windows);
    EXPECT_EQ(app.State.StartUpMode, 0);
    EXPECT_EQ(app.State.MakeOnly, 0);
    EXPECT_EQ(app.State.AfterCommand, L"");
    // The interval is the one value here whose default is not zero or empty.
    EXPECT_EQ(app.State.SwitchSeconds, 60);
    EXPECT_FALSE(f.os.files.Get(app.State.IniPath)) << "nothing is written at start";
}

// "C:\\", a folder of d's, its backslash and "Varonel.Ini": a settings file `length` long.
std::wstring FolderWithSettingsOf(std::size_t length) {
    // The fixed parts are 3 characters for the drive, 1 for the backslash and 11 for the file
    // name, so a length of 20 leaves 5 d's. The length must be at least 15: below that the
    // unsigned subtraction wraps round to a huge count.
    return L"C:\\" + std::wstring(length - 3 - 1 - 11, L'd');
}

// Where the profile functions cannot reach Varonel.Ini, every setting would be lost unnoticed:
// the main window says so, and the logon runs say nothing.
TEST(Main, OnlyTheMainWindowTellsThatTheSettingsCannotBeKept) {
    // The limit is tested from both sides: a path of exactly LongestProfilePath characters can
    // still be used and one character more cannot. The three rows over the limit differ only in
    // the argument, so the kind of run alone decides whether a message appears.
    const struct {
        std::wstring folder;
        const wchar_t* arguments;
        std::size_t told;
    } cases[] = {
        {FolderWithSettingsOf(LongestProfilePath + 1), L"", 1},
        {FolderWithSettingsOf(LongestProfilePath + 1), L"S", 0},
        {FolderWithSettingsOf(LongestProfilePath + 1), L"J", 0},
        {L"C:\\壁紙☃", L"", 0}, // reached through the wide functions
        {FolderWithSettingsOf(LongestProfilePath), L"", 0},
    };
    for (const auto& c : cases) {
        AppFixture f;
        f.os.process.Folder = c.folder;
        f.os.process.Arguments = c.arguments;
        // Something for the logon runs to change to with their defaults.
        f.os.files.Put(L"C:\\P\\p.bmp", BmpBytes(Image::Filled(4, 3, {1, 2, 3})));
        // The folder is given without a backslash at its end, so one is added before the name.
        f.os.files.Put(c.folder + L"\\Varonel.lst", "C:\\P\\p.bmp\r\n");
        App app{f.os.Services(), f.os.ui};
        Windows windows{app};
        Main(app, windows);
        const auto shown = ::testing::PrintToString(std::wstring(c.arguments)) +
                           " in a folder of " + std::to_string(c.folder.size());
        // Must stop the test when the count is wrong, as the first message is read next.
        ASSERT_EQ(f.os.dialogs.Messages.size(), c.told) << shown;
        if (c.told) {
            EXPECT_EQ(f.os.dialogs.Messages[0].Kind, MessageKind::Information) << shown;
            EXPECT_NE(f.os.dialogs.Messages[0].Text.find(L"Varonel.Ini"), std::wstring::npos);
        }
    }
}

// Once a run, however often the main window opens, also when the tray opens it.
TEST(Main, TheUnkeptSettingsAreToldOnceARun) {
    // With no argument Main opens the main window itself; with J the program stays in the tray and
    // the window opens from there.
    for (const wchar_t* arguments : {L"", L"J"}) {
        AppFixture f;
        f.os.process.Folder = FolderWithSettingsOf(LongestProfilePath + 1);
        f.os.process.Arguments = arguments;
        App app{f.os.Services(), f.os.ui};
        Windows windows{app};
        Main(app, windows);
        for (int opening = 0; opening < 3; ++opening) {
            // Resident, as Main left it, tells which of the two ways this run uses.
            if (app.State.Resident)
                windows.Icon().ShowMainWindow();
            else
                windows.Main().Show();
            // Unloading ends this opening, so the next pass loads the window anew and would repeat
            // the message if nothing remembered it.
            windows.Main().Form.Unload();
        }
        // For J the one message comes from an opening out of the tray, since starting with J says
        // nothing.
        EXPECT_EQ(f.os.dialogs.Messages.size(), 1u)
            << ::testing::PrintToString(std::wstring(arguments));
    }
}

// A drive root already ends in a backslash and keeps just that one; a folder or a network share
// gets one added. ExePath is built on the result, so a doubled or missing backslash would show
// there too.
TEST(FixPaths, AppPathEndsInExactlyOneBackslash) {
    const struct {
        const wchar_t* folder;
        const wchar_t* appPath;
    } cases[] = {{L"D:\\", L"D:\\"},
                 {L"C:\\Tools\\壁紙", L"C:\\Tools\\壁紙\\"},
                 {L"\\\\server\\share", L"\\\\server\\share\\"}};
    for (const auto& c : cases) {
        AppFixture f;
        f.os.process.Folder = c.folder;
        FixPaths(f.app.State, f.app.Os.process);
        EXPECT_EQ(f.app.State.AppPath, c.appPath);
        EXPECT_EQ(f.app.State.ExePath, std::wstring(c.appPath) + L"Varonel.exe");
    }
}

} // namespace
} // namespace varonel::testing
