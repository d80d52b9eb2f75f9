// The list manager as a user meets it, on the in-memory platform: opened over the main window
// of a program in C:\Varonel\, with its pictures wherever the lists say.
#include "base/Text.h"
#include "core/Settings.h"
#include "lists/ListEditing.h"
#include "lists/NewListName.h"
#include "native/AppFixture.h"
#include "windows/Windows.h"
#include "windows/frmFile.h"
#include "windows/frmMain.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace varonel::testing {
namespace {

// Drives the list manager window through the in-memory platform: a test writes pictures and list
// files, opens the main window and then the manager over it, and acts on the native controls with
// clicks, drops and border drags. Results are read back from the controls, the log of message
// boxes, the settings and the bytes of the list files. Rig holds this machinery, and ListManager
// makes it the fixture; table tests build a fresh Rig per case so that files, settings and answers
// do not leak between cases. Answers to dialogs must be set before the click that raises them. The
// last two tests check helpers of the sort and the selection without the window.
const std::wstring Dir = L"C:\\Varonel\\";
using Keys = MemoryControl::Keys;
using Paths = std::vector<std::wstring>;

// The program with its main window; the list manager over it.
struct Rig : AppFixture {
    // Declared before manager, so it is destroyed after it: the manager was built on the main
    // window's combo and must go first.
    Windows windows{app};
    std::unique_ptr<frmFile> manager;

    // A BMP file at `path`; its width tells pictures apart.
    std::wstring Pic(const std::wstring& path, int width = 4) {
        PutPicture(path, width, 3);
        return path;
    }
    // Pictures C:\P\<stem>0.bmp ... of widths 10, 11, ...
    Paths Pics(const std::wstring& stem, int count) {
        Paths paths;
        // The width encodes the index: in Pics(L"p", 5) the picture p2.bmp is 12 wide, so a
        // PreviewWidth() of 12 proves that p2 is shown.
        for (int i = 0; i < count; ++i)
            paths.push_back(Pic(L"C:\\P\\" + stem + std::to_wstring(i) + L".bmp", 10 + i));
        return paths;
    }
    // The exact bytes expected of a list file: CR LF after each path, the last one included. No
    // paths give "", which is what a new list's first write leaves on disk.
    static std::string ListBytes(const Paths& paths) {
        std::string bytes;
        for (const auto& p : paths)
            bytes += Ascii(p) + "\r\n";
        return bytes;
    }
    // Writes straight to the in-memory files, past the program. Call it before Open(), because the
    // main window has to find the lists when it is shown.
    void List(const std::wstring& name, const Paths& paths) {
        os.files.Put(Dir + name, ListBytes(paths));
    }
    // A missing file gives nullopt and an empty one gives "". Tests rely on the difference: a list
    // just added has no file, while one written without entries has a file of zero bytes.
    std::optional<std::string> ListFile(const std::wstring& name) {
        return os.files.Get(Dir + name);
    }

    frmMain& Main() { return windows.Main(); }
    // The main window with its remembered list, then the list manager over it, as
    // リスト管理 opens it (shown here without a modal loop of its own).
    frmFile& Open(const std::string& ini = "") {
        // The settings go in first, since the remembered list and the stored window size are taken
        // from them while the windows open.
        Ini(ini);
        Main().Show();
        return Reopen();
    }
    frmFile& Reopen() {
        // The assignment destroys the previous manager, so a frmFile& from an earlier Open() or
        // Reopen() dangles from here on. Use the reference returned by the latest call.
        manager = std::make_unique<frmFile>(app, Main().view.cmbList());
        manager->Form.Show();
        return *manager;
    }

    // Reads lstPath whether or not it is visible. Both lists hold the same entries in the same
    // order, so Shown() gives the paths and Names() the file names in either view.
    Paths Shown() { return NativeOf(manager->view.lstPath()).Items(); }
    Paths Names() { return NativeOf(manager->view.lstFile()).Items(); }
    bool Previewing() { return NativeOf(manager->view.imgImage()).Picture() != nullptr; }
    // Dereferences the picture, so it may be called only while Previewing() is true.
    int PreviewWidth() { return NativeOf(manager->view.imgImage()).Picture()->Width(); }
    static void Click(ui::Control& control) { NativeOf(control).Click(); }
    // Without keys the entry becomes the whole selection; Ctrl adds an entry to it and Shift
    // selects a range. The combo and the sort orders are picked through here too.
    static void Pick(ui::Control& list, int index, Keys keys = {}) {
        NativeOf(list).ClickEntry(index, keys);
    }
    // The enabled state of cmdUp, cmdDown and cmdDelete.
    std::vector<bool> EntryCommands() {
        return {NativeOf(manager->cmdUp).Enabled(), NativeOf(manager->cmdDown).Enabled(),
                NativeOf(manager->cmdDelete).Enabled()};
    }
    // Message boxes only, in the order shown since Messages was last cleared. Prompts for a name
    // are logged apart, in os.dialogs.Inputs.
    std::vector<std::wstring> Said() {
        std::vector<std::wstring> texts;
        for (const auto& m : os.dialogs.Messages)
            texts.push_back(m.Text);
        return texts;
    }
};

class ListManager : public ::testing::Test, public Rig {};

TEST_F(ListManager, OpensWithTheMainWindowsListsItsDesignAndNothingSelected) {
    const Paths a = Pics(L"a", 3);
    // One entry here against three in b.lst, so the checks below would notice if the first list
    // were shown instead of the remembered one.
    List(L"a.lst", Pics(L"x", 1));
    List(L"b.lst", a);
    // FileNo=2 belongs to the main window's place in the list; the manager must still open with no
    // current entry, as ListIndex() of -1 shows below.
    frmFile& f = Open("[Main]\r\nList=b.lst\r\nFileNo=2\r\n");

    EXPECT_EQ(f.Form.Caption(), L"リスト管理画面");
    EXPECT_EQ(NativeOf(f.Form).Style(), ui::FormStyle::Sizable);
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), NativeOf(Main().view.cmbList()).Items());
    EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 1);
    EXPECT_EQ(Shown(), a) << "read from the list file";
    EXPECT_EQ(Names(), (Paths{L"a0.bmp", L"a1.bmp", L"a2.bmp"}));
    EXPECT_EQ(f.view.lstFile().ListIndex(), -1);
    EXPECT_EQ(f.view.lstFile().SelCount(), 0);
    EXPECT_TRUE(NativeOf(f.view.lstFile()).Visible());
    EXPECT_FALSE(NativeOf(f.view.lstPath()).Visible());
    EXPECT_FALSE(NativeOf(f.view.lstWork()).Visible());
    EXPECT_TRUE(f.optPrint0.Value());
    EXPECT_TRUE(NativeOf(f.optPrint0).Checked());
    EXPECT_EQ(NativeOf(f.lstSort).Items(), (Paths{L"ファイル名で昇順", L"ファイル名で降順",
                                                  L"ファイルパスで昇順", L"ファイルパスで降順"}));
    EXPECT_EQ(NativeOf(f.lstSort).Current(), 0);
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Previewing());
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"0/0");
    EXPECT_EQ(NativeOf(f.view.lblXYSize()).Text(), L"X=0 Y=0");
    // Holds references to the controls because the captions are read from their native side, not
    // from the properties of the form.
    const struct {
        ui::Control& control;
        const wchar_t* caption;
    } captions[] = {{f.optPrint0, L"ファイル"},    {f.optPrint1, L"パス"},
                    {f.cmdSort, L"並び替え"},      {f.cmdUp, L"上位へ移動"},
                    {f.cmdDown, L"下位へ移動"},    {f.cmdDelete, L"選択削除"},
                    {f.cmdSDelete, L"重複削除"},   {f.cmdListAdd, L"リスト追加"},
                    {f.cmdListDel, L"リスト削除"}, {f.cmdEnd, L"閉じる"}};
    for (const auto& c : captions)
        EXPECT_EQ(NativeOf(c.control).Text(), c.caption);
    const ui::PixelRect bounds = NativeOf(f.Form).Bounds();
    // In pixels on a screen of 1024 x 768. The outer size is 6840 x 7485 twips, which at 15 twips
    // a pixel is 456 x 499, so Left is 284 and Top is 134 (134.5 cut by the integer division).
    EXPECT_EQ(bounds.Left, (1024 - 456) / 2) << "centred";
    EXPECT_EQ(bounds.Top, (768 - 499) / 2);
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

// Without a stored size the client area is the designed one, whatever frame the system draws
// around it; the smallest outer size only keeps it from getting smaller.
TEST_F(ListManager, WithoutAStoredSizeTheClientAreaIsTheDesignedOne) {
    // The client area of 6720 x 7080 twips is 448 x 472 pixels. A frame of 8 x 27 gives an outer
    // size of 456 x 499, exactly the smallest one; a frame of 16 x 39 gives 464 x 511, so the
    // outer size has to grow with the frame.
    for (const ui::PixelSize frame : {ui::PixelSize{8, 27}, ui::PixelSize{16, 39}}) {
        os.uiBackend.SizableFrame = frame;
        // Opens with empty settings on each pass. The close at the end of the loop stores an outer
        // size, and with a wider frame that size would give a smaller client area.
        frmFile& f = Open();
        EXPECT_EQ(f.Form.ClientWidth(), 6720) << frame.Width;
        EXPECT_EQ(f.Form.ClientHeight(), 7080) << frame.Height;
        EXPECT_EQ(f.fraFile().Width(), 3180) << "the designed layout";
        Click(f.cmdEnd);
    }
    // A frame thinner than the smallest size allows for: the window keeps that size.
    os.uiBackend.SizableFrame = {4, 20};
    frmFile& f = Open();
    // 448 + 4 pixels would be 6780 twips and 472 + 20 would be 7380. Both are under the smallest
    // outer size, so that size wins and the client area comes out larger than designed.
    EXPECT_EQ(f.Form.Width(), 6840);
    EXPECT_EQ(f.Form.Height(), 7485);
}

TEST_F(ListManager, ResizeLaysTheLeftFrameOverAllTheWidthTheRightColumnLeaves) {
    // Traced for 9000 x 9000: the frame takes 120 and 405 twips, leaving a client area of 8880 x
    // 8595. The right column and the margins take 3270 + 270, so fraFile is 5340 wide, and it is
    // 8595 - 90 = 8505 high. The lists are 180 narrower and 1065 lower than fraFile, and the right
    // column starts at 90 + 5340 + 90 = 5520.
    const struct {
        const char* ini;
        int client[2]; // twips: the frame of a sizable window is 8 x 27 pixels
        int fraFile[2], lists[2], options[3], column;
    } cases[] = {
        {"", {6720, 7080}, {3180, 6990}, {3000, 5925}, {90, 1590, 6525}, 3360},
        {"[List]\r\nFormXS=9000\r\nFormYS=9000\r\n",
         {8880, 8595},
         {5340, 8505},
         {5160, 7440},
         {2250, 3750, 8040},
         5520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Rig r;
        frmFile& f = r.Open(c.ini);
        EXPECT_EQ(f.Form.ClientWidth(), c.client[0]);
        EXPECT_EQ(f.Form.ClientHeight(), c.client[1]);
        EXPECT_EQ((std::vector<int>{f.fraFile().Left(), f.fraFile().Top(), f.fraFile().Width(),
                                    f.fraFile().Height()}),
                  (std::vector<int>{90, 0, c.fraFile[0], c.fraFile[1]}));
        // The two lists lie exactly on top of each other, since the view switch shows one and
        // hides the other. A layout that moved only the visible one would make the list jump at
        // the next switch.
        for (ui::ListBox* list : {&f.view.lstFile(), &f.view.lstPath()}) {
            EXPECT_EQ(list->Width(), c.lists[0]);
            EXPECT_EQ(list->Height(), c.lists[1]);
            EXPECT_EQ(list->Left(), 90);
            EXPECT_EQ(list->Top(), 510);
        }
        EXPECT_EQ(f.view.cmbList().Width(), c.lists[0]);
        EXPECT_EQ(f.optPrint0.Left(), c.options[0]);
        EXPECT_EQ(f.optPrint1.Left(), c.options[1]);
        EXPECT_EQ(f.optPrint0.Top(), c.options[2]);
        EXPECT_EQ(f.optPrint1.Top(), c.options[2]);
        for (ui::Frame* frame : {&f.view.fraImage(), &f.fraSort, &f.fraCmd1})
            EXPECT_EQ(frame->Left(), c.column);
        EXPECT_EQ((std::vector<int>{f.view.fraImage().Top(), f.fraSort.Top(), f.fraCmd1.Top()}),
                  (std::vector<int>{0, 3720, 5220}))
            << "the right column keeps its tops";
        EXPECT_EQ(f.view.lstWork().Height(), 4560) << "lstWork keeps its designed size";
        // The same on screen: the buttons at the frame's bottom right corner.
        EXPECT_EQ(NativeOf(f.optPrint1).Bounds(),
                  (ui::PixelRect{(90 + c.options[1]) / 15, c.options[2] / 15, 100, 25}));
        // cmdEnd sits 1680 twips into fraCmd1 and moves with the column: (3360 + 1680) / 15 = 336
        // pixels in the designed layout.
        EXPECT_EQ(NativeOf(f.cmdEnd).Bounds().Left, (c.column + 1680) / 15);
    }
}

TEST_F(ListManager, TheStoredSizeIsTakenWhenItPassesAndTheSmallestHoldsWhileDragging) {
    // Width and height are judged separately: a FormXS of "abc" falls back to 6840 while the
    // FormYS beside it is still taken. An accepted size is rounded to whole pixels: 40000 / 15 is
    // 2666.67, so the window gets 2667 pixels, which is 40005 twips.
    const struct {
        const char* keys;
        int width, height;
    } cases[] = {
        {"FormXS=9000\r\nFormYS=9000", 9000, 9000},
        {"FormXS=40000", 40005, 7485},                  // whole pixels: 2667
        {"FormXS=100000\r\nFormYS=100000", 6840, 7485}, // six characters
        {"FormXS=abc\r\nFormYS=9000", 6840, 9000},
        {"FormXS=3000\r\nFormYS=3000", 6840, 7485},
        {"FormXS=-500\r\nFormYS=-500", 6840, 7485},
        {"", 6840, 7485},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Rig r;
        frmFile& f = r.Open(std::string("[List]\r\n") + c.keys + "\r\n");
        EXPECT_EQ(f.Form.Width(), c.width);
        EXPECT_EQ(f.Form.Height(), c.height);
        Click(f.cmdEnd);
        // The close stores the size the window really has, so a value that was refused or too
        // small is replaced in the settings: "abc" becomes 6840.
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"List", L"FormXS"), std::to_wstring(c.width));
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"List", L"FormYS"), std::to_wstring(c.height));
    }

    // The user drags the border: never below the smallest size, the layout follows.
    frmFile& f = Open();
    // The drag is in pixels. 300 pixels are 4500 twips, under the smallest width, so 6840 holds;
    // 700 pixels are 10500 twips and are taken as they are.
    NativeOf(f.Form).ResizeByUser(300, 700);
    EXPECT_EQ(f.Form.Width(), 6840);
    EXPECT_EQ(f.Form.Height(), 10500);
    // From the outer height come off the frame (405) and the margin under fraFile (90), then the
    // 375 + 690 that the list leaves free inside fraFile. The list is 8940 high.
    EXPECT_EQ(f.view.lstFile().Height(), 10500 - 405 - 90 - 375 - 690);
    NativeOf(f.Form).Minimize();
    EXPECT_EQ(f.view.lstFile().Height(), 10500 - 405 - 90 - 375 - 690)
        << "minimised: nothing moves";
    NativeOf(f.Form).Restore();
    NativeOf(f.Form).Maximize();
    // Maximised, the client area spans the full 1024 pixels, 15360 twips, which leaves 11820 for
    // fraFile. The frame lies outside the screen, so the outer width stored at the close is 1024 +
    // 8 = 1032 pixels.
    EXPECT_EQ(f.fraFile().Width(), (1024 * 15) - 3270 - 270);
    // Closes the form itself instead of clicking cmdEnd, which shows that the size is stored on
    // this way out too.
    NativeOf(f.Form).Close();
    EXPECT_EQ(GetIniValue(app.Settings(), L"List", L"FormXS"), std::to_wstring(1032 * 15))
        << "the maximised size";
}

TEST_F(ListManager, SortingPutsTheListInTheOrdersOfTheSortedWorkList) {
    const std::wstring cpb = L"C:\\p\\b.bmp", dqa = L"D:\\q\\a.bmp", cra = L"C:\\r\\a.bmp";
    const std::wstring upper = L"C:\\y\\A.bmp", lower = L"C:\\x\\a.bmp";
    // The order is the row in lstSort: 0 and 1 sort by name, 2 and 3 by path, the odd ones
    // descending. By name, the two a.bmp tie and their paths decide, C:\r before D:\q. Descending
    // is the exact reverse of ascending, ties included, so order 1 gives b.bmp, then D:\q, then
    // C:\r.
    const struct {
        Paths list;
        int order;
        Paths sorted;
    } cases[] = {
        {{cpb, dqa, cra}, 0, {cra, dqa, cpb}},
        {{cpb, dqa, cra}, 1, {cpb, dqa, cra}}, // equal names: their paths backwards too
        {{cpb, dqa, cra}, 2, {cpb, cra, dqa}},
        {{cpb, dqa, cra}, 3, {dqa, cra, cpb}},
        {{upper, lower}, 0, {lower, upper}}, // names equal but for case: the path decides
        {{upper, lower}, 1, {upper, lower}},
        {{cpb}, 0, {cpb}},
        {{}, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Rig r;
        for (const auto& path : c.list)
            r.Pic(path);
        r.List(L"a.lst", c.list);
        frmFile& f = r.Open();
        Pick(f.lstSort, c.order);
        // Opening the window may have shown the wait pointer already, so the sort is measured
        // against a count taken just before the click.
        const int waits = r.os.uiBackend.WaitPointerTimes();
        Click(f.cmdSort);
        EXPECT_EQ(r.Shown(), c.sorted);
        Paths names;
        // The expected names are cut from the expected paths after the last backslash, which
        // checks that names and paths were moved together.
        for (const auto& path : c.sorted)
            names.push_back(path.substr(path.rfind(L'\\') + 1));
        EXPECT_EQ(r.Names(), names);
        EXPECT_EQ(r.os.uiBackend.WaitPointerTimes(), waits + 1);
        EXPECT_FALSE(r.os.uiBackend.WaitPointerShown());
    }
}

TEST_F(ListManager, SortingClearsTheSelectionKeepsTheViewAndThePreviewAndTrimsTheNames) {
    // Three distinct widths, so that the preview can be told apart after the entries have changed
    // places.
    const Paths pics = {Pic(L"C:\\p\\c.bmp", 30), Pic(L"C:\\p\\  lead.bmp", 20),
                        Pic(L"C:\\p\\b.bmp", 10)};
    List(L"a.lst", pics);
    frmFile& f = Open();
    Click(f.optPrint1);
    Pick(f.view.lstPath(), 0);
    ASSERT_TRUE(Previewing());
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{true, true, true}));
    Click(f.cmdSort);
    // The blanks count for the order although the name shown loses them: "  lead.bmp" sorts before
    // "b.bmp" because a blank comes before letters. The path keeps its blanks, as it must still
    // name the file.
    EXPECT_EQ(Shown(), (Paths{pics[1], pics[2], pics[0]}));
    EXPECT_EQ(Names(), (Paths{L"lead.bmp", L"b.bmp", L"c.bmp"})) << "blanks gone at both ends";
    EXPECT_TRUE(NativeOf(f.view.lstPath()).Visible()) << "the path view stays";
    EXPECT_FALSE(NativeOf(f.view.lstFile()).Visible());
    EXPECT_EQ(f.view.lstPath().SelCount() + f.view.lstFile().SelCount(), 0);
    EXPECT_EQ(f.view.lstFile().ListIndex(), -1);
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(PreviewWidth(), 30) << "the preview is not touched";
    // The label is left alone like the preview. The picture c.bmp was first when it was clicked
    // and is third now, but the label still says 1/3.
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"1/3");

    // A drop right after a sort adds only what was dropped, and makes nothing current.
    const std::wstring dropped = Pic(L"C:\\p\\a.bmp");
    NativeOf(f.view.lstPath()).Drop({dropped});
    EXPECT_EQ(Shown(), (Paths{pics[1], pics[2], pics[0], dropped}));
    EXPECT_EQ(f.view.lstFile().ListIndex(), -1);
}

TEST_F(ListManager, MovingTakesTheSelectedEntryAlongAndRunsNoClick) {
    const Paths pics = Pics(L"p", 5);
    List(L"a.lst", pics);
    frmFile& f = Open();
    Pick(f.view.lstFile(), 2);
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"3/5");
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{true, true, true}));
    // The steps run in sequence on one window, so each row's order follows from the row before it.
    // The third row repeats the second because the entry is already at the top.
    const struct {
        ui::Button& button;
        Paths order;
        int selected;
    } steps[] = {
        {f.cmdUp, {pics[0], pics[2], pics[1], pics[3], pics[4]}, 1},
        {f.cmdUp, {pics[2], pics[0], pics[1], pics[3], pics[4]}, 0},
        {f.cmdUp, {pics[2], pics[0], pics[1], pics[3], pics[4]}, 0}, // the top: it stays
        {f.cmdDown, {pics[0], pics[2], pics[1], pics[3], pics[4]}, 1},
    };
    for (const auto& s : steps) {
        Click(s.button);
        EXPECT_EQ(Shown(), s.order);
        std::vector<bool> selected(5, false);
        selected[static_cast<std::size_t>(s.selected)] = true;
        // Both lists must move the selection with the entry, or the next view switch or deletion
        // would act on its old neighbour.
        EXPECT_EQ(NativeOf(f.view.lstFile()).Selection(), selected);
        EXPECT_EQ(NativeOf(f.view.lstPath()).Selection(), selected);
        EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"3/5") << "lblNo keeps the old place";
        EXPECT_EQ(PreviewWidth(), 12) << "and the picture the moved entry";
        EXPECT_EQ(EntryCommands(), (std::vector<bool>{true, true, true}));
    }
    // The entry is at index 1 after the steps. Three clicks take it to index 4 and the other two
    // must change nothing.
    for (int i = 0; i < 5; ++i)
        Click(f.cmdDown);
    EXPECT_EQ(Shown().back(), pics[2]) << "down to the last place and no further";

    // The buttons stay enabled when the list is read again, but nothing is selected.
    Pick(f.view.cmbList(), 0);
    ASSERT_EQ(EntryCommands(), (std::vector<bool>{true, true, true}));
    Click(f.cmdDown);
    Click(f.cmdUp);
    // Choosing the list that is already shown reads its file again without writing the moves
    // first, so the order is p0 to p4 as on disk. With nothing selected, the enabled move buttons
    // leave it that way.
    EXPECT_EQ(Shown(), pics);
}

TEST_F(ListManager, TheViewSwitchCarriesTheSelectionAndTheListsFollowTheClickedEntry) {
    const Paths pics = Pics(L"p", 8);
    List(L"a.lst", pics);
    frmFile& f = Open();
    Pick(f.view.lstFile(), 1);
    Pick(f.view.lstFile(), 4, {.Ctrl = true});
    // Moving needs exactly one selected entry, deletion at least one. With p1 and p4 selected only
    // cmdDelete is enabled.
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, true}));
    Click(f.optPrint1);
    EXPECT_FALSE(NativeOf(f.view.lstFile()).Visible());
    EXPECT_TRUE(NativeOf(f.view.lstPath()).Visible());
    EXPECT_EQ(NativeOf(f.view.lstPath()).Selection(),
              (std::vector<bool>{false, true, false, false, true, false, false, false}));
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, true})) << "kept";
    // The label follows the last entry clicked, p4 at index 4, and the switch runs no click that
    // would change it.
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"5/8");

    // The path view's click shows its entry and makes it current in the names too.
    Pick(f.view.lstPath(), 6);
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"7/8");
    EXPECT_EQ(PreviewWidth(), 16);
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{true, true, true}));
    Click(f.optPrint0);
    // The selection carried back replaces the one this list had: p1 and p4 are no longer selected
    // here, only p6.
    EXPECT_EQ(NativeOf(f.view.lstFile()).Selection(),
              (std::vector<bool>{false, false, false, false, false, false, true, false}));
    EXPECT_EQ(f.view.lstFile().Text(), L"p6.bmp") << "what the viewer's caption names";
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"7/8");

    // A range with Shift (from the last click in this list, on p4) disables the moves.
    Pick(f.view.lstFile(), 3, {.Shift = true});
    // The range runs from p4 to p3, two entries. Counted from p6, which was selected through the
    // other list, it would have been four: the start of a range belongs to the list that was
    // clicked.
    EXPECT_EQ(f.view.lstFile().SelCount(), 2);
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, true}));

    // Closing in the path view: the next opening shows the file-name view.
    Click(f.optPrint1);
    Click(f.cmdEnd);
    frmFile& again = Reopen();
    EXPECT_TRUE(NativeOf(again.view.lstFile()).Visible());
    EXPECT_TRUE(again.optPrint0.Value());
    EXPECT_EQ(again.view.lstFile().SelCount(), 0);
}

TEST_F(ListManager, DeleteSelectedTakesTheVisibleListsSelectionFromBothLists) {
    const Paths pics = Pics(L"p", 6);
    List(L"a.lst", pics);
    frmFile& f = Open();
    Click(f.optPrint1);
    // Selects indices 0, 2 and 3, with a gap between them. Deleting by index without allowing for
    // the entries that move up would take the wrong ones; p1, p4 and p5 must remain.
    Pick(f.view.lstPath(), 0);
    Pick(f.view.lstPath(), 2, {.Ctrl = true});
    Pick(f.view.lstPath(), 3, {.Ctrl = true});
    ASSERT_TRUE(Previewing());
    const int waits = os.uiBackend.WaitPointerTimes();
    Click(f.cmdDelete);
    EXPECT_EQ(Shown(), (Paths{pics[1], pics[4], pics[5]}));
    EXPECT_EQ(Names(), (Paths{L"p1.bmp", L"p4.bmp", L"p5.bmp"}));
    EXPECT_EQ(f.view.lstPath().SelCount(), 0);
    EXPECT_TRUE(NativeOf(f.view.lstPath()).Visible());
    EXPECT_FALSE(NativeOf(f.view.lstWork()).Visible());
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Previewing());
    // 4/6 comes from the last click, on index 3 of six entries. It stays although three entries
    // and no picture are left.
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"4/6") << "the labels keep their text";
    EXPECT_EQ(os.uiBackend.WaitPointerTimes(), waits + 1);
    EXPECT_FALSE(os.uiBackend.WaitPointerShown());
    // Edits live in the window's lists and reach the file when the list is left or the window
    // closes, so here the file still has six lines.
    EXPECT_EQ(ListFile(L"a.lst"), ListBytes(pics)) << "the panel only, until the close";
    Click(f.cmdEnd);
    EXPECT_EQ(ListFile(L"a.lst"), ListBytes({pics[1], pics[4], pics[5]}));
}

TEST_F(ListManager, DuplicateRemovalKeepsEachFirstCopyAndSaysHowManyWent) {
    // A spells the same file as a in other letter case. The duplicates are compared exactly, case
    // included, so the second row keeps both.
    const std::wstring a = Pic(L"C:\\a.bmp"), b = Pic(L"C:\\b.bmp"), A = L"c:\\A.BMP";
    // In the first row the third, fourth and fifth entries repeat an earlier one and go, which
    // leaves {a, b} and a count of three, written in a full-width digit. The preview is cleared
    // only when something was removed.
    const struct {
        Paths list;
        Answer reply;
        Paths left;
        std::vector<std::wstring> said; // after the question
        bool cleared;
    } cases[] = {
        {{a, b, a, b, a}, Answer::Yes, {a, b}, {L"３件のファイルを削除しました。"}, true},
        {{a, A}, Answer::Yes, {a, A}, {L"重複ファイルはありませんでした。"}, false},
        {{a, b, a}, Answer::No, {a, b, a}, {}, false},
    };
    for (const auto& c : cases) {
        Rig r;
        // The pictures put on the fixture's platform are not seen here: each Rig has files of its
        // own and needs them again.
        for (const auto& path : {a, b})
            r.Pic(path);
        r.List(L"a.lst", c.list);
        frmFile& f = r.Open();
        Pick(f.view.lstFile(), 1);
        ASSERT_TRUE(r.Previewing());
        r.os.dialogs.Reply = c.reply;
        const int waits = r.os.uiBackend.WaitPointerTimes();
        std::vector<bool> waiting; // whether the hourglass showed while each box was open
        // Runs while a box is open and records the pointer at that moment; after the click the
        // pointer is normal again and the difference could not be seen. The vector is captured by
        // reference and must outlive the click.
        r.os.dialogs.WhileShown = [&] { waiting.push_back(r.os.uiBackend.WaitPointerShown()); };
        Click(f.cmdSDelete);
        EXPECT_EQ(r.Shown(), c.left);
        EXPECT_EQ(f.view.lstFile().ListCount(), static_cast<int>(c.left.size()));
        std::vector<std::wstring> said = {
            L"リスト内に重複して登録されているファイルを検索し削除します。\r\n"
            L"（ファイルのフルパスで検索します。）\r\n"
            L"重複削除処理を行ってもよろしいですか？"};
        said.insert(said.end(), c.said.begin(), c.said.end());
        EXPECT_EQ(r.Said(), said);
        ASSERT_FALSE(r.os.dialogs.Messages.empty());
        EXPECT_EQ(r.os.dialogs.Messages[0].Kind, MessageKind::Question);
        for (std::size_t i = 1; i < r.os.dialogs.Messages.size(); ++i)
            EXPECT_EQ(r.os.dialogs.Messages[i].Kind, MessageKind::Information);
        EXPECT_EQ(r.Previewing(), !c.cleared);
        const bool ran = c.reply == Answer::Yes;
        EXPECT_EQ(r.os.uiBackend.WaitPointerTimes(), waits + (ran ? 1 : 0));
        // On Yes there are two boxes: the question, still without the hourglass, and the result,
        // with it. On No the question is the only box.
        const std::vector<bool> expected =
            ran ? std::vector<bool>{false, true} : std::vector<bool>{false};
        EXPECT_EQ(waiting, expected) << "the hourglass from the answer until the result closes";
        EXPECT_FALSE(r.os.uiBackend.WaitPointerShown());
    }

    // Fewer than two entries: not even the question.
    List(L"a.lst", {a});
    // With a single entry there can be no duplicate, so the button returns before it asks.
    Click(Open().cmdSDelete);
    EXPECT_TRUE(os.dialogs.Messages.empty());
}

TEST_F(ListManager, DuplicateRemovalCarriesTheSelectionWithTheEntriesLeft) {
    const std::wstring a = Pic(L"C:\\a.bmp"), b = Pic(L"C:\\b.bmp"), c = Pic(L"C:\\c.bmp");
    List(L"a.lst", {a, b, a, c, b});
    frmFile& f = Open();
    // Of {a, b, a, c, b}, indices 2 and 3 are selected. Removal drops indices 2 and 4, so c moves
    // from 3 to 2 and must still be the selected entry there.
    Pick(f.view.lstFile(), 2); // the second copy of a
    Pick(f.view.lstFile(), 3, {.Ctrl = true});
    ASSERT_EQ(f.view.lstFile().SelCount(), 2);
    Click(f.cmdSDelete);
    EXPECT_EQ(Shown(), (Paths{a, b, c}));
    EXPECT_EQ(NativeOf(f.view.lstFile()).Selection(), (std::vector<bool>{false, false, true}))
        << "c stays selected at its new place; the copy took its selection along";
    EXPECT_EQ(EntryCommands(), (std::vector<bool>{false, false, true})) << "not changed";

    // The only selected entry removed: the moves stay enabled and do nothing.
    Rig r;
    for (const auto& path : {a, b})
        r.Pic(path);
    r.List(L"a.lst", {a, b, a});
    frmFile& g = r.Open();
    Pick(g.view.lstFile(), 2);
    Click(g.cmdSDelete);
    EXPECT_EQ(g.view.lstFile().SelCount(), 0);
    // The commands were enabled by the click on the second a, and the removal does not set them
    // again. The moves must therefore cope with an empty selection themselves, which the two
    // clicks below check.
    EXPECT_EQ(r.EntryCommands(), (std::vector<bool>{true, true, true}));
    Click(g.cmdUp);
    Click(g.cmdDown);
    EXPECT_EQ(r.Shown(), (Paths{a, b}));
}

TEST_F(ListManager, AddingAListNamesItChoosesItAndWritesItsFileAtTheClose) {
    const Paths pics = Pics(L"p", 2);
    List(L"A.lst", pics);
    frmFile& f = Open();
    Pick(f.view.lstFile(), 0);
    const std::wstring dropped = Pic(L"C:\\P\\new.bmp");
    // Leaves A.lst with a change that is not on disk yet, so that adding a list has something to
    // write when it switches away.
    NativeOf(f.view.lstFile()).Drop({dropped});
    os.dialogs.InputReplies = {L"Holiday"};
    Click(f.cmdListAdd);
    ASSERT_EQ(os.dialogs.Inputs.size(), 1u);
    EXPECT_EQ(os.dialogs.Inputs[0].Prompt, L"リストファイル名を入力して下さい。");
    EXPECT_EQ(os.dialogs.Inputs[0].Initial, L"");
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Text,
              L"リストファイル「Holiday.Lst」を作成します。\r\nよろしいですか？");
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Question);
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), (Paths{L"A.lst", L"Holiday.Lst"}));
    EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 1);
    EXPECT_EQ(app.State.ListName, L"Holiday.Lst");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Previewing());
    auto saved = pics;
    saved.push_back(dropped);
    EXPECT_EQ(ListFile(L"A.lst"), ListBytes(saved)) << "the list left was written";
    // The new list exists as a name in the combo only. Code that looks for its file before the
    // first write has to accept that there is none.
    EXPECT_FALSE(ListFile(L"Holiday.Lst")) << "no file before its first write";

    // Back to A.lst: the new list's first write makes its file, of zero bytes.
    Pick(f.view.cmbList(), 0);
    // Compares with an empty string, not with nullopt: the file has to exist, and to be empty.
    EXPECT_EQ(ListFile(L"Holiday.Lst"), "");
    EXPECT_EQ(Shown(), saved);

    // Names that differ only in case are taken; what the user cancels, leaves empty or does
    // not confirm is not made.
    f.view.cmbList().AddItem(L"Ａ.lst");
    f.view.cmbList().AddItem(L"\u00C9t\u0141.lst"); // ÉtŁ
    // A name already taken is reported without a question, and a cancelled or empty input says
    // nothing at all. In the last row ".Lst" is appended although it was typed already, and it is
    // the No set below that keeps this list from being made.
    const struct {
        std::optional<std::wstring> typed;
        std::vector<std::wstring> said;
    } refused[] = {
        {L"holiday", {L"リストファイル「holiday.Lst」は既に存在しています。"}},
        {L"ａ", {L"リストファイル「ａ.Lst」は既に存在しています。"}}, // full-width letters too
        {L"\u00E9T\u0142",
         {L"リストファイル「\u00E9T\u0142.Lst」は既に存在しています。"}}, // and é, ł
        {std::nullopt, {}},
        {L"", {}},
        {L"test.Lst", {L"リストファイル「test.Lst.Lst」を作成します。\r\nよろしいですか？"}},
    };
    os.dialogs.Reply = Answer::No;
    for (const auto& r : refused) {
        os.dialogs.Messages.clear();
        os.dialogs.InputReplies = {r.typed};
        Click(f.cmdListAdd);
        EXPECT_EQ(Said(), r.said);
        EXPECT_EQ(f.view.cmbList().ListCount(), 4);
        EXPECT_EQ(app.State.ListName, L"A.lst");
    }

    Click(f.cmdEnd);
    EXPECT_EQ(ListFile(L"A.lst"), ListBytes(saved));
    // The names go back to the main window's combo at the close, including the two that were put
    // into the manager's combo by hand and have no file.
    EXPECT_EQ(NativeOf(Main().view.cmbList()).Items(),
              (Paths{L"A.lst", L"Holiday.Lst", L"Ａ.lst", L"\u00C9t\u0141.lst"}));
}

TEST_F(ListManager, ANewListShownAtTheCloseBecomesAZeroByteFile) {
    List(L"A.lst", Pics(L"p", 2));
    frmFile& f = Open();
    os.dialogs.InputReplies = {L"Holiday"};
    Click(f.cmdListAdd);
    Click(f.cmdEnd);
    // The close writes the list that is shown even when it has no entries; otherwise the main
    // window would be left on a name without a file.
    EXPECT_EQ(ListFile(L"Holiday.Lst"), "");
    EXPECT_EQ(NativeOf(Main().view.cmbList()).Current(), 1);
    EXPECT_EQ(app.State.ListName, L"Holiday.Lst");
}

TEST_F(ListManager, NamesThatWouldNameSomethingElseThanAListInTheFolderAreRefused) {
    // The device check looks at the part before the first dot, ignores case and drops blanks at
    // that part's end, so "prn.txt" and "con .x" are refused as well. The lone surrogate 0xD800 is
    // half a character and has no place in a code page. The 240 letters are one more than fit.
    const struct {
        std::wstring typed;
        ListNameFault fault;
    } cases[] = {
        {L"..\\up", ListNameFault::ForbiddenCharacter},
        {L"a/b", ListNameFault::ForbiddenCharacter},
        {L"C:x", ListNameFault::ForbiddenCharacter},
        {L"a*", ListNameFault::ForbiddenCharacter},
        {L"a?", ListNameFault::ForbiddenCharacter},
        {L"\"a\"", ListNameFault::ForbiddenCharacter},
        {L"<a>", ListNameFault::ForbiddenCharacter},
        {L"a|b", ListNameFault::ForbiddenCharacter},
        {L"a\tb", ListNameFault::ControlCharacter},
        {std::wstring(L"a\x01", 2), ListNameFault::ControlCharacter},
        {L"CON", ListNameFault::DeviceName},
        {L"nul", ListNameFault::DeviceName},
        {L"Aux", ListNameFault::DeviceName},
        {L"prn.txt", ListNameFault::DeviceName},
        {L"COM1", ListNameFault::DeviceName},
        {L"com9.old", ListNameFault::DeviceName},
        {L"LPT5", ListNameFault::DeviceName},
        {L"con .x", ListNameFault::DeviceName},
        {L"COM0", ListNameFault::DeviceName},
        {L"LPT\u00B9", ListNameFault::DeviceName}, // a superscript digit names the device too
        {L"雪" + std::wstring(1, static_cast<wchar_t>(0xD800)), ListNameFault::NotInCodePage},
        {L"CONIN$", ListNameFault::DeviceName},
        {L"conout$.x", ListNameFault::DeviceName},
        {std::wstring(240, L'a'), ListNameFault::TooLong},
    };
    List(L"A.lst", {});
    frmFile& f = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        os.dialogs.Messages.clear();
        os.dialogs.InputReplies = {c.typed};
        Click(f.cmdListAdd);
        // An assertion, because the lines below read Messages[0]. The box is an information and
        // not the question, so the name was refused before anyone was asked to confirm it.
        ASSERT_EQ(os.dialogs.Messages.size(), 1u) << "refused, never asked";
        EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Information);
        EXPECT_EQ(os.dialogs.Messages[0].Text, ListNameFaultText(c.fault));
        EXPECT_EQ(f.view.cmbList().ListCount(), 1);
    }
    // Near misses are list names like any other.
    // The typed text is followed by ".Lst": a blank or a dot at its end ends no file name.
    for (const wchar_t* typed :
         {L"CONSOLE", L"NULL", L"LPT10", L"COMA", L"写真 2004", L".hidden", L"ⅰ", L"holiday ",
          L"holiday.", L"a\x7F", L"雪☃", L"caf\u00E9", L"\uD55C\uAD6D", L"\U0001F600"}) {
        os.dialogs.Messages.clear();
        os.dialogs.InputReplies = {typed};
        Click(f.cmdListAdd);
        EXPECT_EQ(os.dialogs.Messages.size(), 1u) << "the question only";
        // The list was really made and chosen. Each pass also leaves the list of the pass before,
        // so these names are used as file names too, not just accepted in the combo.
        EXPECT_EQ(app.State.ListName, ListFileName(typed));
    }
    // The longest name that fits: the folder, the name and room for its replacement.
    const std::wstring longest(254 - Dir.size() - 4, L'b');
    os.dialogs.InputReplies = {longest};
    Click(f.cmdListAdd);
    EXPECT_EQ(app.State.ListName, ListFileName(longest));
    Click(f.cmdEnd);
    EXPECT_EQ(ListFile(ListFileName(longest)), "");
    EXPECT_EQ(os.files.ListNormalFiles(L"C:\\", L".Lst").size(), 0u) << "nothing outside";
}

TEST_F(ListManager, DeletingAListRemovesItsFileAndShowsTheFirstListFromItsFile) {
    const Paths a = Pics(L"a", 2), b = Pics(L"b", 3), c = Pics(L"c", 1);
    List(L"A.Lst", a);
    List(L"B.Lst", b);
    List(L"C.Lst", c);
    frmFile& f = Open("[Main]\r\nList=B.Lst\r\n");
    // Gives B.Lst a change that is not written. Once the list is deleted, the switch to the next
    // one must not save these entries anywhere.
    NativeOf(f.view.lstFile()).Drop({Pic(L"C:\\P\\new.bmp")});
    os.dialogs.Reply = Answer::No;
    Click(f.cmdListDel);
    EXPECT_EQ(Said(), std::vector<std::wstring>{
                          L"リストファイル「B.Lst」を削除します。\r\nよろしいですか？"});
    EXPECT_TRUE(ListFile(L"B.Lst"));
    os.dialogs.Reply = Answer::Yes;
    Click(f.cmdListDel);
    EXPECT_FALSE(ListFile(L"B.Lst"));
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), (Paths{L"A.Lst", L"C.Lst"}));
    EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 0);
    EXPECT_EQ(app.State.ListName, L"A.Lst");
    EXPECT_EQ(Shown(), a);
    // Leaving a list normally writes it. Here the list left is gone: writing its entries under the
    // new name would overwrite A.Lst, and under the old name it would bring B.Lst back.
    EXPECT_EQ(ListFile(L"A.Lst"), ListBytes(a)) << "B.Lst's entries went nowhere";
    EXPECT_FALSE(ListFile(L"B.Lst")) << "and its file was not made again";

    // The first of the lists: the next one shows.
    Click(f.cmdListDel);
    EXPECT_EQ(Shown(), c);
    EXPECT_FALSE(ListFile(L"A.Lst"));

    // The last list stays.
    os.dialogs.Messages.clear();
    // With one list left there is no question, just the refusal, since the manager always needs a
    // list to show.
    Click(f.cmdListDel);
    EXPECT_EQ(Said(), std::vector<std::wstring>{L"リストファイルを全て削除する事はできません。"});
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Information);
    EXPECT_TRUE(ListFile(L"C.Lst"));

    // A list added and deleted before it was ever written: its name goes all the same.
    os.dialogs.InputReplies = {L"Holiday"};
    Click(f.cmdListAdd);
    // Holiday has no file yet, so there is nothing to remove from disk. That must not count as a
    // failed deletion, or the name would stay in the combo.
    Click(f.cmdListDel);
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), std::vector<std::wstring>{L"C.Lst"});
    Click(f.cmdEnd);
    EXPECT_EQ(NativeOf(Main().view.cmbList()).Items(), std::vector<std::wstring>{L"C.Lst"});
    EXPECT_EQ(ListFile(L"C.Lst"), ListBytes(c));
}

TEST_F(ListManager, DroppedPicturesJoinSortedWithNothingMadeCurrent) {
    const Paths pics = Pics(L"p", 2);
    List(L"a.lst", pics);
    frmFile& f = Open();
    Pick(f.view.lstFile(), 1);
    // The file's last extension decides, in any letter case: a.BMP joins, while b.png.txt stays
    // out although Pic gives it the content of a picture.
    const std::wstring c = Pic(L"C:\\Q\\c.jpg", 7), a = Pic(L"C:\\Q\\a.BMP", 5);
    const std::wstring gif = Pic(L"C:\\Q\\b.gif");
    const std::wstring text = Pic(L"C:\\Q\\b.png.txt");
    const int waits = os.uiBackend.WaitPointerTimes();
    NativeOf(f.view.lstFile()).Drop({c, a, gif, text});
    // The dropped files are sorted among themselves and put after the entries already there: a, b
    // and c follow p0 and p1, whose order stays untouched.
    EXPECT_EQ(Shown(), (Paths{pics[0], pics[1], a, gif, c}));
    EXPECT_EQ(f.view.lstFile().ListIndex(), 1) << "the current entry and selection stay";
    EXPECT_EQ(NativeOf(f.view.lstFile()).Selection(),
              (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(PreviewWidth(), 11);
    EXPECT_EQ(NativeOf(f.view.lblNo()).Text(), L"2/2");
    EXPECT_EQ(os.uiBackend.WaitPointerTimes(), waits + 1);
    EXPECT_FALSE(os.uiBackend.WaitPointerShown());
    EXPECT_EQ(f.view.lstWork().ListCount(), 0) << "emptied at the end";

    // Every part of the window takes them, except the sort orders, which take and ignore them.
    for (ui::Control* target : std::initializer_list<ui::Control*>{
             &f.view.fraImage(), &f.fraSort,        &f.fraCmd1,          &f.fraFile(),
             &f.view.imgImage(), &f.view.lblNo(),   &f.view.lblXYSize(), &f.cmdSort,
             &f.cmdUp,           &f.cmdDown,        &f.cmdDelete,        &f.cmdSDelete,
             &f.cmdListAdd,      &f.cmdListDel,     &f.cmdEnd,           &f.optPrint0,
             &f.optPrint1,       &f.view.cmbList(), &f.view.lstFile(),   &f.view.lstPath()}) {
        // The same file is dropped on each part in turn and is added each time, because a drop
        // does not look for duplicates. The count must grow by exactly one: a drop handled by both
        // a control and its frame would add two.
        const std::size_t before = Shown().size();
        NativeOf(*target).Drop({a});
        EXPECT_EQ(Shown().size(), before + 1);
    }
    const Paths all = Shown();
    NativeOf(f.lstSort).Drop({a});
    EXPECT_TRUE(NativeOf(f.lstSort).AcceptsDrops());
    NativeOf(f.Form).Drop({text});
    EXPECT_EQ(Shown(), all) << "nothing from the sort orders, nothing but pictures";
    Click(f.cmdEnd);
    EXPECT_EQ(ListFile(L"a.lst"), ListBytes(all)) << "written at the close";
}

TEST_F(ListManager, AListThatCannotBeWrittenStaysShownAndOneThatCannotBeReadIsNeverWritten) {
    const Paths a = Pics(L"a", 2), b = Pics(L"b", 2);
    List(L"a.lst", a);
    List(L"b.lst", b);
    frmFile& f = Open();
    const std::wstring dropped = Pic(L"C:\\P\\new.bmp");
    NativeOf(f.view.lstFile()).Drop({dropped});
    // Fails the writes to this one file, so the other lists keep working and the question can come
    // only from leaving a.lst.
    os.files.FailWritesTo(Dir + L"a.lst");
    os.dialogs.Reply = Answer::No; // stays with the entries
    Pick(f.view.cmbList(), 1);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    EXPECT_EQ(os.dialogs.Messages[0].Kind, MessageKind::Question);
    // The user picked the second row, so the combo has to be set back to the list whose entries
    // are still shown. Otherwise a later write would go under the wrong name.
    EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 0);
    auto kept = a;
    kept.push_back(dropped);
    EXPECT_EQ(Shown(), kept);

    // Adding a list leaves it at the switch too: the new name waits in the combo.
    os.dialogs.InputReplies = {L"Holiday"};
    // Replies are used up first, in order, and then Reply answers whatever is left. Adding the
    // list gets the Yes, and leaving a.lst gets the No still set from above.
    os.dialogs.Replies = {Answer::Yes}; // to adding it; then No to leaving without the entries
    Click(f.cmdListAdd);
    EXPECT_EQ(app.State.ListName, L"a.lst");
    EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 0);
    EXPECT_EQ(Shown(), kept);
    os.files.AllowWritesTo(Dir + L"a.lst");
    Pick(f.view.cmbList(), 2);
    // With writing possible again the switch saves the dropped entry: declining to leave kept it
    // in memory through both failed attempts.
    EXPECT_EQ(ListFile(L"a.lst"), ListBytes(kept));
    EXPECT_EQ(app.State.ListName, L"Holiday.Lst");

    // An unreadable list: the close writes nothing over it.
    os.files.FailReadsOf(Dir + L"b.lst");
    Pick(f.view.cmbList(), 1);
    EXPECT_TRUE(Shown().empty());
    Click(f.cmdEnd);
    // An unreadable list is shown as empty. Writing that at the close would wipe the real entries,
    // so the file must still hold both of its lines.
    EXPECT_EQ(ListFile(L"b.lst"), ListBytes(b));
}

// A list on a read-only medium is left without a word when its entries are those of its file,
// however they got back there, and only a change brings the question.
TEST_F(ListManager, LeavingAListThatCannotBeWrittenAsksExactlyWhenItsEntriesChanged) {
    using Edit = std::function<void(Rig&, frmFile&)>;
    const auto sortBy = [](int order) {
        // Captures order by value: the returned edit runs long after sortBy has returned, when a
        // reference to its parameter would dangle.
        return [order](Rig&, frmFile& f) {
            Pick(f.lstSort, order);
            Click(f.cmdSort);
        };
    };
    const auto select = [](frmFile& f, int i) { Pick(f.view.lstFile(), i); };
    // The entries start as a, b, b. Sorted by path they are already in order, so that sort is no
    // change. The drop lands at index 3, so selecting 3 and deleting restores the list. The
    // comparison is with the file's entries, not with a flag that any edit would set.
    const struct {
        const char* what;
        Edit edit;
        bool changed;
    } cases[] = {
        {"nothing", [](Rig&, frmFile&) {}, false},
        {"a drop",
         [](Rig& r, frmFile& f) { NativeOf(f.view.lstFile()).Drop({r.Pic(L"C:\\P\\n.bmp")}); },
         true},
        {"a sort by name, descending", sortBy(1), true},
        {"a sort by path, descending", sortBy(3), true},
        {"a sort into the order it had", sortBy(2), false},
        {"a move up",
         [&](Rig&, frmFile& f) {
             select(f, 1);
             Click(f.cmdUp);
         },
         true},
        {"a move down",
         [&](Rig&, frmFile& f) {
             select(f, 0);
             Click(f.cmdDown);
         },
         true},
        {"a move down and back up",
         [&](Rig&, frmFile& f) {
             select(f, 0);
             Click(f.cmdDown);
             Click(f.cmdUp);
         },
         false},
        {"a deletion",
         [&](Rig&, frmFile& f) {
             select(f, 2);
             Click(f.cmdDelete);
         },
         true},
        {"a drop deleted again",
         [&](Rig& r, frmFile& f) {
             NativeOf(f.view.lstFile()).Drop({r.Pic(L"C:\\P\\n.bmp")});
             select(f, 3);
             Click(f.cmdDelete);
         },
         false},
        {"the duplicates' deletion",
         [](Rig& r, frmFile& f) {
             r.os.dialogs.Replies = {Answer::Yes};
             Click(f.cmdSDelete);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // The last path repeats the second, which gives the duplicate removal something to take
        // out.
        const Paths a = {r.Pic(L"C:\\P\\a.bmp"), r.Pic(L"C:\\P\\b.bmp"), L"C:\\P\\b.bmp"};
        const Paths b = r.Pics(L"b", 1);
        r.List(L"a.lst", a);
        r.List(L"b.lst", b);
        // Set after the list was written, and on a.lst alone, so that b.lst can be opened and left
        // normally.
        r.os.files.SetAttributes(Dir + L"a.lst", {.ReadOnly = true});
        frmFile& f = r.Open();
        c.edit(r, f);
        // The duplicate removal shows boxes of its own. They are dropped here so that Said() holds
        // just what leaving the list brings up.
        r.os.dialogs.Messages.clear();
        r.os.dialogs.Reply = Answer::No;
        Pick(f.view.cmbList(), 1);
        if (c.changed) {
            EXPECT_EQ(r.Said(), std::vector<std::wstring>{
                                    L"リストファイル「a.lst」に書き込めないため、変更を保存で"
                                    L"きません。\r\n変更を破棄して、他のリストに切り替えますか？"});
            EXPECT_EQ(NativeOf(f.view.cmbList()).Current(), 0) << "stays";
            // On the second try the user gives the changes up: the switch goes through, and a.lst
            // keeps its old content, as checked below for both kinds of case.
            r.os.dialogs.Reply = Answer::Yes;
            Pick(f.view.cmbList(), 1);
        } else {
            EXPECT_TRUE(r.Said().empty());
        }
        EXPECT_EQ(r.Shown(), b);
        EXPECT_EQ(r.ListFile(L"a.lst"), ListBytes(a));
    }
}

// The list the entries were dropped onto is the one named, also when it is deleted and the
// first list is chosen next.
TEST_F(ListManager, DeletingAnUnreadableListNamesItForTheEntriesDroppedOntoIt) {
    const Paths a = Pics(L"a", 1);
    List(L"a.lst", a);
    List(L"b.lst", Pics(L"b", 1));
    os.files.FailReadsOf(Dir + L"b.lst");
    frmFile& f = Open("[Main]\r\nList=a.lst\r\n");
    Pick(f.view.cmbList(), 1);
    NativeOf(f.view.lstFile()).Drop({Pic(L"C:\\P\\new.bmp")});
    // From here on the log holds just what the deletion says: first its question, then the notice
    // about the one entry that cannot be saved.
    os.dialogs.Messages.clear();
    Click(f.cmdListDel);
    ASSERT_EQ(Said().size(), 2u);
    EXPECT_EQ(Said()[1], L"リストファイル「b.lst」は読み込めなかったため、追加した 1 個のファイルは"
                         L"このリストに保存できません。");
    // The list is deleted although its file cannot be read, and a.lst is shown from its own file,
    // without the entry that was dropped onto b.lst.
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), Paths{L"a.lst"});
    EXPECT_EQ(Shown(), a);
}

// What a list file holds beyond what it shows (pictures on a disk that is not plugged in,
// lines past the limit) goes through the list manager, a sort and the main window unchanged.
TEST_F(ListManager, LinesTheListDoesNotShowAreWrittenBackInTheirPlaces) {
    const Paths shown = {Pic(L"C:\\P\\c.bmp"), Pic(L"C:\\P\\a.bmp"), Pic(L"C:\\P\\b.bmp")};
    // The file exists but its drive is out of reach, so the line is not shown and yet must not be
    // dropped as if the picture had been deleted.
    os.files.Put(L"E:\\usb\\x.bmp", "BM");
    os.files.SetRootReachable(L"E:\\", false);
    std::string more;
    // Fills the list to its limit exactly: three pictures plus MaxListEntries - 3 repeated lines.
    // The unreachable line does not use up a place, and the two lines in beyond are the first that
    // no longer fit.
    for (int i = 0; i < MaxListEntries - 3; ++i)
        more += "C:\\P\\a.bmp\r\n";
    const std::string beyond = "C:\\P\\b.bmp\r\nC:\\P\\gone.bmp\r\n";
    const std::string file = Ascii(shown[0]) + "\r\nE:\\usb\\x.bmp\r\n" +
                             ListBytes({shown[1], shown[2]}) + more + beyond;
    os.files.Put(Dir + L"a.lst", file);

    frmFile& f = Open();
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(MaxListEntries));
    EXPECT_EQ(Shown()[1], shown[1]) << "the unreachable picture is not shown";
    Click(f.cmdEnd);
    EXPECT_TRUE(ListFile(L"a.lst") == file) << "nothing changed: the file as it was";

    frmFile& again = Reopen();
    Pick(again.lstSort, 2); // by path, ascending
    Click(again.cmdSort);
    // Sorted by path, the copies of a.bmp come first, then b.bmp and c.bmp. The unreachable line
    // stood after one entry and again stands after one. The b.bmp in beyond is not sorted in,
    // because it was never among the entries shown.
    Click(again.cmdEnd);
    const std::string sorted =
        "C:\\P\\a.bmp\r\nE:\\usb\\x.bmp\r\n" + more + "C:\\P\\b.bmp\r\nC:\\P\\c.bmp\r\n" + beyond;
    // Compared whole: a difference would print 5000 lines.
    EXPECT_TRUE(ListFile(L"a.lst") == sorted)
        << "the kept line after as many entries as before, the rest at the end";
    Click(Main().cmdEnd);
    EXPECT_TRUE(ListFile(L"a.lst") == sorted) << "the main window writes back what it read";
}

TEST_F(ListManager, AListFileThatCannotBeDeletedIsReportedAndItsListStays) {
    const Paths a = Pics(L"a", 2), b = Pics(L"b", 1);
    List(L"A.Lst", a);
    List(L"B.Lst", b);
    frmFile& f = Open("[Main]\r\nList=B.Lst\r\n");
    // On this platform a file that refuses writes cannot be deleted either, so the deletion fails
    // after the user has confirmed it.
    os.files.FailWritesTo(Dir + L"B.Lst");
    os.dialogs.Reply = Answer::Yes;
    Click(f.cmdListDel);
    ASSERT_EQ(Said().size(), 2u);
    EXPECT_EQ(Said()[1], L"リストファイル「B.Lst」を削除できませんでした。");
    EXPECT_EQ(os.dialogs.Messages[1].Kind, MessageKind::Information);
    // The name may leave the combo only after its file is gone. Otherwise the list would vanish
    // from view while its file stayed in the folder.
    EXPECT_EQ(NativeOf(f.view.cmbList()).Items(), (Paths{L"A.Lst", L"B.Lst"}));
    EXPECT_EQ(app.State.ListName, L"B.Lst");
    EXPECT_EQ(Shown(), b);
}

// A key is the name padded to NameKeyWidth followed by the path, so sorting keys sorts by name and
// then by path. NameFromKey and PathFromKey must give what cutting that key apart would give,
// without building it.
TEST(FileNameKeys, GiveBackWhatCuttingTheKeyApartGives) {
    const struct {
        std::wstring name, path;
    } cases[] = {
        {L"a.bmp", L"C:\\r\\a.bmp"},
        {L"  lead.bmp ", L"C:\\p\\  lead.bmp "}, // the blanks at both ends go
        {L"", L"C:\\p\\"},
        {std::wstring(500, L'x'), L"D:\\x"},
        {std::wstring(600, L'y') + L" ", L"D:\\y"}, // longer than the name part: spills over
    };
    for (const auto& c : cases) {
        const std::wstring key = FileNameKey(c.name, c.path);
        // An assertion, because substr(NameKeyWidth) below throws when the key is shorter than
        // that.
        ASSERT_GE(key.size(), NameKeyWidth);
        EXPECT_EQ(key.size(), std::max(c.name.size(), NameKeyWidth) + c.path.size());
        EXPECT_EQ(NameFromKey(c.name), std::wstring(TrimBlanks(key.substr(0, NameKeyWidth))));
        // A name longer than the name part pushes its tail into the path part. For the 601
        // characters of the last row, PathFromKey gives the characters beyond NameKeyWidth
        // followed by D:\y, which is why it needs the name as well as the path.
        EXPECT_EQ(PathFromKey(c.name, c.path), key.substr(NameKeyWidth));
    }
    EXPECT_EQ(NameFromKey(L"  lead.bmp "), L"lead.bmp");
}

TEST(FirstSelectedIndex, IsTheFirstSelectedEntryOrZero) {
    MemoryBackend backend;
    ui::Application app(backend);
    ui::Form form(app);
    ui::ListBox list(form, ui::ListStyle::Extended);
    form.Load();
    // 0 is also the answer when there is no entry at all. A caller that acts on the index has to
    // check for a selection first, or it would take the first entry for a selected one.
    EXPECT_EQ(FirstSelectedIndex(list), 0) << "empty";
    list.AddItems({L"a", L"b", L"c", L"d"});
    EXPECT_EQ(FirstSelectedIndex(list), 0) << "none selected";
    list.SetSelected(3, true);
    EXPECT_EQ(FirstSelectedIndex(list), 3);
    // Selected after entry 3 but standing before it: the lowest index counts, not the order in
    // which the entries were selected.
    list.SetSelected(1, true);
    EXPECT_EQ(FirstSelectedIndex(list), 1);
}

} // namespace
} // namespace varonel::testing
