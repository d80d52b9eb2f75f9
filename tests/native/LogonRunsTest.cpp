/*
 * Runs the logon change, StartUpChange, against replaceable files, clock and desktop, and checks
 * which picture it takes, what it stores as FileNo and what it leaves alone. A test writes a list,
 * writes the StartUp section, calls StartUpChange and reads the choice back from the width of the
 * composed picture. Settings and state persist between the calls of a test, so a loop of runs
 * follows the position from one logon to the next. A second fixture reads each monitor's picture
 * out of the composed pixels.
 */
#include "core/LogonRuns.h"

#include "core/Settings.h"
#include "core/Startup.h"
#include "native/AppFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class ChangeOnce : public ::testing::Test, public AppFixture {
protected:
    const std::wstring list = L"C:\\Varonel\\logon.lst";

    // Pictures p0.bmp, p1.bmp, ... of widths 10, 11, ... so the composed file tells them apart.
    void PicturesInList(int count, const std::string& before = "") {
        // Lines in `before` come ahead of p0.bmp, so a test can show that entries which are turned
        // down take no position.
        std::string lines = before;
        for (int i = 0; i < count; ++i) {
            const std::wstring path = L"C:\\P\\p" + std::to_wstring(i) + L".bmp";
            PutPicture(path, 10 + i, 5);
            lines += "C:\\P\\p" + std::to_string(i) + ".bmp\r\n";
        }
        os.files.Put(list, lines);
    }
    void Settings(int mode, const std::string& fileNo) {
        // The mode goes straight into the state; an empty fileNo leaves the key out of the
        // section.
        app.State.StartUpMode = mode;
        Ini("[StartUp]\r\nList=logon.lst\r\nType=2\r\nPoint=4\r\n" +
            (fileNo.empty() ? "" : "FileNo=" + fileNo + "\r\n"));
    }
    std::string FileNo() { return Ascii(GetIniValue(app.Settings(), L"StartUp", L"FileNo")); }
    // Undoes the width rule: a composed picture 12 wide is picture 2. -1 means that nothing was
    // composed.
    int UsedPicture() { return ComposedPicture() ? ComposedPicture()->Width() - 10 : -1; }
};

TEST_F(ChangeOnce, ListOrderWalksTheCandidatesAndWraps) {
    PicturesInList(3);
    Settings(1, "0");
    // The stored value is the used position plus one and is not wrapped when written: using
    // picture 2 stores 3, and the next run finds 3 outside the list and starts at 0.
    const struct {
        int used;
        const char* stored;
    } runs[] = {{0, "1"}, {1, "2"}, {2, "3"}, {0, "1"}, {1, "2"}};
    for (const auto& run : runs) {
        StartUpChange(app);
        EXPECT_EQ(UsedPicture(), run.used);
        EXPECT_EQ(FileNo(), run.stored);
    }
    EXPECT_EQ(app.State.WallType, 2);
    EXPECT_EQ(app.State.WallPoint, 4);
    EXPECT_EQ(app.State.ListName, L"logon.lst");
}

TEST_F(ChangeOnce, StoredPositionOutsideTheListStartsAtTheFirstPicture) {
    PicturesInList(3);
    // Three pictures have positions 0 to 2, so 3 is the nearest value outside.
    for (const char* stored : {"-4", "5001", "3", "abc", ""}) {
        Settings(1, stored);
        StartUpChange(app);
        EXPECT_EQ(UsedPicture(), 0) << stored;
        EXPECT_EQ(FileNo(), "1") << stored;
    }
    Settings(1, "1");
    StartUpChange(app);
    EXPECT_EQ(UsedPicture(), 1) << "FileNo 1 is the second picture";
}

TEST_F(ChangeOnce, CandidatesCountAcceptedLinesOnly) {
    // p0.bmp is on the third line but is candidate 0, because the two missing files are not
    // counted.
    PicturesInList(1, "C:\\P\\gone1.bmp\r\nC:\\P\\gone2.jpg\r\n");
    Settings(1, "0");
    StartUpChange(app);
    EXPECT_EQ(app.State.CurrentFile, L"C:\\P\\p0.bmp");
}

// A picture on a disk that is not plugged in is no candidate, and the run leaves its line alone.
TEST_F(ChangeOnce, PicturesOnADriveThatIsNotThereAreSkippedAndKept) {
    os.files.Put(L"E:\\usb\\x.bmp", "BM");
    os.files.SetRootReachable(L"E:\\", false);
    PicturesInList(2, "E:\\usb\\x.bmp\r\n");
    const auto before = os.files.Get(list);
    Settings(1, "0");
    for (const int used : {0, 1, 0}) {
        StartUpChange(app);
        EXPECT_EQ(UsedPicture(), used);
    }
    app.State.StartUpMode = 2;
    // A fraction of 0.0 would take the first line, the absent picture, if that line counted.
    for (const double r : {0.0, 0.99}) {
        os.clock.Fractions = {r};
        StartUpChange(app);
        EXPECT_NE(app.State.CurrentFile, L"E:\\usb\\x.bmp");
    }
    EXPECT_EQ(os.files.Get(list), before);
}

TEST_F(ChangeOnce, OnlyTheFirstMaxListEntriesAreCandidates) {
    PutPicture(L"C:\\P\\same.bmp", 10, 5);
    std::string lines;
    // The file runs 1000 lines past the limit, so the wrap below comes from the limit and not from
    // the end of the file.
    for (int i = 0; i < 6000; ++i)
        lines += "C:\\P\\same.bmp\r\n";
    os.files.Put(list, lines);
    Settings(1, "4999");
    StartUpChange(app);
    EXPECT_EQ(FileNo(), "5000");
    Settings(1, "5000");
    StartUpChange(app);
    EXPECT_EQ(FileNo(), "1") << "5000 is one past the last candidate";
}

TEST_F(ChangeOnce, RandomOrderTakesTheWholePartOfCountTimesFraction) {
    PicturesInList(3);
    // Modes 0 and 3 choose at random just as mode 2 does.
    for (int mode : {2, 0, 3}) {
        Settings(mode, "1");
        // One fraction is used per run: 3 * 0.34 = 1.02 gives picture 1, and 3 * 0.999999 =
        // 2.999997 gives picture 2.
        os.clock.Fractions = {0.0, 0.34, 0.999999};
        for (int expected : {0, 1, 2}) {
            StartUpChange(app);
            EXPECT_EQ(UsedPicture(), expected) << "mode " << mode;
        }
        EXPECT_EQ(FileNo(), "1") << "random order neither uses nor writes FileNo";
    }
    EXPECT_EQ(RandomIndex(1, 0.9999999999), 0);
    // The largest double below 1 must still give the last index; 3 would lie past the end.
    EXPECT_EQ(RandomIndex(3, std::nextafter(1.0, 0.0)), 2);
}

TEST_F(ChangeOnce, MakeOnlyStillAdvancesThePosition) {
    PicturesInList(2);
    Settings(1, "0");
    app.State.MakeOnly = 1;
    StartUpChange(app);
    EXPECT_EQ(UsedPicture(), 0);
    EXPECT_EQ(FileNo(), "1");
    EXPECT_EQ(os.desktop.WallpaperCalls, 0);
}

TEST_F(ChangeOnce, NothingChangesWithoutAListOrAnAcceptableLine) {
    // FileNo is present so that a stored position would show up as changed bytes.
    const std::string ini = "[StartUp]\r\nFileNo=2\r\n";
    const struct {
        const char* listKey;
        const char* content; // nullptr: no list file
    } cases[] = {
        {"", "C:\\P\\x.bmp\r\n"}, {"logon.lst", nullptr}, {"logon.lst", "C:\\P\\gone.bmp\r\n"}};
    for (const auto& c : cases) {
        // A fixture of its own for each case keeps one case's files and desktop log out of the
        // next.
        AppFixture f;
        f.app.State.StartUpMode = 1;
        f.PutPicture(L"C:\\P\\x.bmp", 10, 5);
        f.Ini(ini + "List=" + c.listKey + "\r\n");
        if (c.content)
            f.os.files.Put(list, c.content);
        const std::string before = f.IniBytes();
        StartUpChange(f.app);
        EXPECT_EQ(f.IniBytes(), before);
        EXPECT_FALSE(f.ComposedPicture());
        EXPECT_TRUE(f.os.desktop.Log.empty());
    }
}

} // namespace
} // namespace varonel::testing

namespace varonel::testing {
namespace {

// Monitors 1 on three monitors: the primary the chosen entry, the monitor left of it and then
// the one right of it the next entries, round the list's end; FileNo goes on past all three.
class ChangeOnceOnMonitors : public ChangeOnce {
protected:
    ChangeOnceOnMonitors() {
        // The right monitor is listed before the left one, so the expected order must come from
        // the positions and not from this list.
        os.desktop.MonitorList = {
            {0, 0, 30, 10, true}, {60, 0, 30, 10, false}, {-30, 0, 30, 10, false}};
    }
    // The picture a monitor shows: type 0 at the top-left puts picture i, 10 + i wide, at the
    // monitor's left edge on a black background.
    static int PictureOn(const Image& file, int canvasLeft) {
        int width = 0;
        while (width < 30 && file.Pixel(canvasLeft + width, 0) == Rgb{200, 10, 10})
            ++width;
        return width - 10;
    }
};

TEST_F(ChangeOnceOnMonitors, EachMonitorItsOwnEntryAndFileNoPastThemAll) {
    PicturesInList(4);
    const struct {
        const char* monitors;
        const char* fileNo;
        std::vector<int> shown; // primary, left, right
        const char* stored;
    } cases[] = {
        {"1", "1", {1, 2, 3}, "4"},
        {"1", "3", {3, 0, 1}, "2"},
        {"0", "1", {1, 1, 1}, "2"},
        {"2", "1", {1, 1, 1}, "2"}, // an unknown value is "0"
    };
    for (const auto& c : cases) {
        Ini(std::string("[Main]\r\nMonitors=") + c.monitors +
            "\r\n[StartUp]\r\nList=logon.lst\r\nType=0\r\nPoint=0\r\nFileNo=" + c.fileNo + "\r\n");
        // Monitors reaches the state through this read, so it has to come before the run.
        ReadStartUpSettings(app.State, app.Settings());
        app.State.StartUpMode = 1;
        StartUpChange(app);
        const auto file = ComposedPicture();
        ASSERT_TRUE(file) << c.monitors << '/' << c.fileNo;
        // The bounding rectangle starts at the left monitor: it at 0, the primary at 30, the
        // right one at 90.
        EXPECT_EQ(
            (std::vector<int>{PictureOn(*file, 30), PictureOn(*file, 0), PictureOn(*file, 90)}),
            c.shown)
            << c.monitors << '/' << c.fileNo;
        EXPECT_EQ(FileNo(), c.stored) << c.monitors << '/' << c.fileNo;
    }
}

} // namespace
} // namespace varonel::testing
