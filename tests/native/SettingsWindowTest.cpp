/*
 * Drives the settings form through an in-memory backend and checks what it shows, what it leaves
 * in app.State and what it writes when it closes. SettingsRig puts three start-up values into the
 * state, then builds and shows the form; the type, position and list choices come from section
 * StartUp of the settings file, so a test that needs stored choices calls Ini before Open. An
 * option click changes the state at once, while the file and the logon shortcut wait for the
 * close. Tests that loop over cases build a new rig for each pass, so recorded calls and messages
 * do not carry over.
 */
#include "compose/Labels.h"
#include "core/Settings.h"
#include "native/AppFixture.h"
#include "windows/Windows.h"
#include "windows/frmMain.h"
#include "windows/frmSet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace varonel::testing {
namespace {

// The default names given to the window. A name's index here is also the entry number expected in
// cmbList, so b.lst is entry 1.
const std::vector<std::wstring> Lists = {L"a.lst", L"b.lst", L"c.lst"};
// The target expected in a shortcut that the window makes when the test leaves the program's
// folder alone.
const std::wstring Exe = L"C:\\Varonel\\Varonel.exe";

// Turns a fixed-size label table into a vector, so that one comparison with a combo box's Items()
// checks length, order and text together.
template <std::size_t Count>
std::vector<std::wstring> Labels(const varonel::Labels<Count>& table) {
    return {table.begin(), table.end()};
}

// Kept apart from the gtest class so that a test can make as many rigs as it has cases, each with
// its own state, files and recorded calls.
struct SettingsRig : AppFixture {
    MemoryStartUpShortcut& shortcut = os.startUp;
    // The form is built on app, which belongs to the base class. Members of the derived class are
    // destroyed before the base, so the form goes first and does not outlive what it refers to.
    std::unique_ptr<frmSet> window;

    // Opens the window as start-up left the globals: the settings file's section Main was
    // read when the program started, section StartUp is read now.
    frmSet& Open(int mode = 0, int makeOnly = 0, std::wstring after = {},
                 std::vector<std::wstring> lists = Lists) {
        // The state is filled before the form exists, so the values are there for its construction
        // as well as for its loading.
        app.State.StartUpMode = mode;
        app.State.MakeOnly = makeOnly;
        app.State.AfterCommand = std::move(after);
        // A second Open on the same rig builds the new form first and then destroys the old one.
        // References returned by the earlier call are dangling from here on.
        window = std::make_unique<frmSet>(app, std::move(lists));
        window->Form.Show();
        return *window;
    }
    // Goes through the native side of the control, so the form's own handlers run as they do for a
    // user's click.
    static void Click(ui::Control& control) { NativeOf(control).Click(); }
    static int Current(ui::ComboBox& combo) { return NativeOf(combo).Current(); }
    static bool Checked(ui::Control& control) { return NativeOf(control).Checked(); }
    static bool Enabled(ui::Control& control) { return NativeOf(control).Enabled(); }
    // Gives the index of the checked option, or -1 when none is checked. With options 1 and 3 both
    // checked, chosen goes from -1 to 1 and then to -2; it stays there, since an index is taken
    // only while it is still -1. A test comparing with one index thus also proves that the others
    // are clear.
    int ChosenOption() {
        int chosen = -1;
        for (int i = 0; i < 4; ++i)
            if (Checked(window->optStartUp[static_cast<std::size_t>(i)]))
                chosen = chosen == -1 ? i : -2; // -2: more than one
        return chosen;
    }
    // The three selectors are meant to be enabled and disabled together. If one differs from
    // cmbType, the test fails here but goes on, and the state of cmbType is returned for all
    // three.
    bool SelectorsEnabled() {
        const bool type = Enabled(window->cmbType);
        EXPECT_EQ(Enabled(window->cmbPoint), type);
        EXPECT_EQ(Enabled(window->cmbList), type);
        return type;
    }
};

// Makes the rig a base of the test, so app, os and Open can be used by their bare names. A rig
// declared inside a test is a separate one.
class SettingsWindow : public ::testing::Test, public SettingsRig {};

TEST_F(SettingsWindow, IsAFixedCentredDialogWithTheSettingsLabels) {
    frmSet& w = Open();
    const MemoryForm& form = NativeOf(w.Form);
    EXPECT_EQ(form.Caption(), L"設定画面");
    EXPECT_EQ(form.Style(), ui::FormStyle::Dialog);
    // Form measures are in twips, 15 to a pixel at 96 DPI: 6180 gives 412 pixels and 5055 gives
    // 337. The client area is compared, without the border and caption.
    EXPECT_EQ(form.ClientSize().Width, 6180 / 15);
    EXPECT_EQ(form.ClientSize().Height, 5055 / 15);
    // Centring uses the outer bounds, border and caption included, on a screen of 1024 by 768
    // pixels.
    EXPECT_EQ(form.Bounds().Left, (1024 - form.Bounds().Width) / 2);
    EXPECT_EQ(form.Bounds().Top, (768 - form.Bounds().Height) / 2);
    EXPECT_EQ(NativeOf(w.cmbType).Items(), Labels(SettingsTypeLabels));
    EXPECT_EQ(NativeOf(w.cmbType).Items()[3], L"網状表示") << "no １ in this window";
    EXPECT_EQ(NativeOf(w.cmbPoint).Items(), Labels(PositionLabels));
    EXPECT_EQ(NativeOf(w.cmbList).Items(), Lists);
    EXPECT_EQ(NativeOf(w.optStartUp[3]).Text(), L"起動時に常駐する");
    EXPECT_EQ(NativeOf(w.cmdEnd).Text(), L"閉じる");
}

TEST_F(SettingsWindow, OpensWithTheStoredOptionAndChoicesEnabledOnlyForTheChangeOnceRun) {
    for (int mode = 0; mode < 4; ++mode) {
        SettingsRig r;
        // Type and Point are stored as entry numbers counted from 0, but List is stored as a name:
        // b.lst has to be looked up in Lists and becomes entry 1.
        r.Ini("[StartUp]\r\nType=4\r\nPoint=8\r\nList=b.lst\r\nFileNo=3\r\n");
        frmSet& w = r.Open(mode);
        EXPECT_EQ(r.ChosenOption(), mode);
        // Modes 1 and 2 are the ones whose shortcut carries the argument S. Mode 0 has no shortcut
        // and mode 3 carries J, and neither enables the selectors.
        EXPECT_EQ(r.SelectorsEnabled(), mode == 1 || mode == 2) << mode;
        // Disabled selectors still show the stored choices.
        EXPECT_EQ(Current(w.cmbType), 4) << mode;
        EXPECT_EQ(w.cmbType.Text(), L"網状表示２");
        EXPECT_EQ(Current(w.cmbPoint), 8) << mode;
        EXPECT_EQ(Current(w.cmbList), 1) << mode;
        // Checking the stored option while the form opens must not change the mode.
        EXPECT_EQ(r.app.State.StartUpMode, mode);
    }
}

TEST_F(SettingsWindow, StoredValuesThatFailTheirTestsChooseTheFirstEntry) {
    // Each value is judged by itself, so a bad one does not spoil the others. Type 10 is still
    // accepted and 11 is not. 08 is refused although it reads as 8: a number has to be written
    // plainly. A missing key ends at entry 0 as well.
    const struct {
        const char* section;
        int type, point, list;
    } cases[] = {
        {"Type=8\r\nPoint=1\r\nList=c.lst\r\n", 8, 1, 2},
        {"Type=10\r\nPoint=1\r\nList=c.lst\r\n", 10, 1, 2},
        {"Type=11\r\nPoint=-1\r\nList=B.lst\r\n", 0, 0, 0},        // other letter case: no match
        {"Type=08\r\nPoint=\" 3\"\r\nList=gone.lst\r\n", 0, 0, 0}, // quotes keep the blank
        {"Type=x\r\nPoint=2.5\r\n", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SettingsRig r;
        r.Ini(std::string("[StartUp]\r\n") + c.section);
        frmSet& w = r.Open(1);
        EXPECT_EQ(Current(w.cmbType), c.type) << c.section;
        EXPECT_EQ(Current(w.cmbPoint), c.point) << c.section;
        EXPECT_EQ(Current(w.cmbList), c.list) << c.section;
        // Closing writes what the window showed, not what the file held.
        Click(w.cmdEnd);
        // For the row with Type=08 and List=gone.lst the file now holds 0 and a.lst: the
        // replacement becomes the stored choice even though nothing was clicked.
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"StartUp", L"Type"), std::to_wstring(c.type));
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"StartUp", L"List"),
                  Lists[static_cast<std::size_t>(c.list)]);
    }
}

TEST_F(SettingsWindow, AnOptionClickChangesTheModeAtOnceAndSetsTheSelectorsState) {
    Ini("[StartUp]\r\nType=2\r\nPoint=5\r\nList=c.lst\r\n");
    frmSet& w = Open(0);
    // Taken after opening, so that the comparison at the end covers the clicks alone.
    const std::string before = IniBytes();
    // Starting from mode 0, this order changes the selectors' state with each click: enabled by 1,
    // disabled by 3, enabled by 2, disabled by 0, enabled by 2. A click that failed to update them
    // would show.
    for (const int option : {1, 3, 2, 0, 2}) {
        Click(w.optStartUp[static_cast<std::size_t>(option)]);
        EXPECT_EQ(app.State.StartUpMode, option);
        EXPECT_EQ(ChosenOption(), option);
        EXPECT_EQ(SelectorsEnabled(), option == 1 || option == 2) << option;
        // Disabling the selectors must not reset them, or going through mode 0 or 3 would lose the
        // user's choices.
        EXPECT_EQ(Current(w.cmbType), 2);
        EXPECT_EQ(Current(w.cmbPoint), 5);
        EXPECT_EQ(Current(w.cmbList), 2);
    }
    EXPECT_EQ(IniBytes(), before) << "nothing is written before the window closes";
    EXPECT_TRUE(shortcut.Calls.empty());
}

TEST_F(SettingsWindow, TheCommandBoxIsEnabledExactlyWhileItsCheckBoxIsChecked) {
    {
        SettingsRig r;
        // The second check box has no stored value of its own: it opens checked because the
        // command is not empty. The first one follows MakeOnly.
        frmSet& w = r.Open(0, 1, L"notepad.exe x.txt");
        EXPECT_TRUE(Checked(w.chkEtc1));
        EXPECT_TRUE(Checked(w.chkEtc2));
        EXPECT_TRUE(Enabled(w.txtEtc2));
        EXPECT_EQ(NativeOf(w.txtEtc2).Text(), L"notepad.exe x.txt");
    }
    frmSet& w = Open(0, 0, L"");
    EXPECT_FALSE(Checked(w.chkEtc1));
    EXPECT_FALSE(Checked(w.chkEtc2));
    EXPECT_FALSE(Enabled(w.txtEtc2));
    EXPECT_EQ(NativeOf(w.txtEtc2).Text(), L"");
    Click(w.chkEtc2);
    EXPECT_TRUE(Enabled(w.txtEtc2));
    NativeOf(w.txtEtc2).Type(L"calc");
    Click(w.chkEtc2);
    EXPECT_FALSE(Enabled(w.txtEtc2));
    EXPECT_EQ(NativeOf(w.txtEtc2).Text(), L"calc") << "the text stays while disabled";
}

TEST_F(SettingsWindow, ClosingWritesTheSixKeysInOrder) {
    frmSet& w = Open(0);
    // The option comes first, because in mode 0 the selectors are disabled. For the same reason
    // chkEtc2 is clicked before the command is typed.
    Click(w.optStartUp[2]);
    NativeOf(w.cmbType).ClickEntry(5);
    NativeOf(w.cmbPoint).ClickEntry(7);
    NativeOf(w.cmbList).ClickEntry(1);
    Click(w.chkEtc1);
    Click(w.chkEtc2);
    NativeOf(w.txtEtc2).Type(L"cmd /c x.bat");
    Click(w.cmdEnd);
    // The file did not exist before, so this is everything the window writes: two section lines
    // and six keys, eight lines in all. Other tests here count on that number. FileNo is not among
    // the keys.
    EXPECT_EQ(IniLines(),
              (std::vector<std::string>{"[Main]", "StartUp=2", "Make=1", "After=cmd /c x.bat",
                                        "[StartUp]", "Type=5", "Point=7", "List=b.lst"}));
    EXPECT_EQ(app.State.MakeOnly, 1);
    EXPECT_EQ(app.State.AfterCommand, L"cmd /c x.bat");
}

TEST_F(SettingsWindow, TheCommandIsKeptOnlyWhenCheckedAndNotEmpty) {
    const struct {
        const wchar_t* stored;
        bool check;           // click the check box once
        const wchar_t* typed; // nullptr: leave the text as it is
        const wchar_t* after;
    } cases[] = {
        {L"", true, nullptr, L""},        // checked but empty
        {L"old.exe", true, nullptr, L""}, // unchecked with a command in the box
        {L"old.exe", false, L" two  blanks ", L" two  blanks "}, // as typed, not trimmed
        {L"old.exe", false, L"", L""},
        {L"", false, L"typed while disabled", L""},
    };
    for (const auto& c : cases) {
        SettingsRig r;
        frmSet& w = r.Open(0, 0, c.stored);
        // What the click does depends on the stored command. With an empty one the box opens clear
        // and the click checks it; with old.exe it opens checked and the same click clears it,
        // which drops the command although its text is still in the box.
        if (c.check)
            Click(w.chkEtc2);
        // Set from code instead of typed, since the last row puts text into the box while it is
        // disabled.
        if (c.typed)
            w.txtEtc2.SetText(c.typed);
        Click(w.cmdEnd);
        EXPECT_EQ(r.app.State.AfterCommand, c.after) << c.stored << c.check;
        // The key is always written, blanks and all (reading it back loses them).
        const auto lines = r.IniLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "After=" + Ascii(c.after)), lines.end());

        // The next opening starts from what was kept.
        frmSet& again = r.Open(0, 0, r.app.State.AfterCommand);
        // Only emptiness counts. The command with blanks around it begins with a blank, not with
        // the terminator, so its box opens checked.
        EXPECT_EQ(Checked(again.chkEtc2), *c.after != L'\0');
        EXPECT_EQ(Enabled(again.txtEtc2), *c.after != L'\0');
    }
}

TEST_F(SettingsWindow, EveryCloseSetsUpTheShortcutOfTheOption) {
    // The user's button, the window's own close box and the end of the Windows session must run
    // the same closing steps.
    enum class Way { Button, CloseBox, Session };
    // The call text is how the in-memory shortcut records a request: the word delete, or make with
    // the target and the argument separated by a bar.
    const struct {
        int option;
        const wchar_t* call;
        const wchar_t* argument; // of the shortcut left behind; nullptr: none
    } cases[] = {
        {0, L"delete", nullptr},
        {1, L"make:C:\\Varonel\\Varonel.exe|S", L"S"},
        {2, L"make:C:\\Varonel\\Varonel.exe|S", L"S"},
        {3, L"make:C:\\Varonel\\Varonel.exe|J", L"J"},
    };
    for (const Way way : {Way::Button, Way::CloseBox, Way::Session}) {
        for (const auto& c : cases) {
            SettingsRig r;
            // An older shortcut with another target is in place, so making one has a target to
            // replace and deleting has something to remove.
            r.shortcut.Shortcut = ShortcutRecord{L"C:\\Old\\Varonel.exe", L"J", 5};
            frmSet& w = r.Open(0);
            Click(w.optStartUp[static_cast<std::size_t>(c.option)]);
            switch (way) {
            case Way::Button:
                Click(w.cmdEnd);
                break;
            case Way::CloseBox:
                NativeOf(w.Form).Close();
                break;
            case Way::Session:
                r.os.uiBackend.EndSession();
                break;
            }
            const auto where = std::to_wstring(c.option) + L"/" + std::to_wstring(int(way));
            EXPECT_FALSE(w.Form.Loaded()) << where;
            // The whole record is compared, so a close that set up the shortcut twice would fail
            // too.
            EXPECT_EQ(r.shortcut.Calls, std::vector<std::wstring>{c.call}) << where;
            if (c.argument)
                EXPECT_EQ(r.shortcut.Shortcut, (ShortcutRecord{Exe, c.argument, 5})) << where;
            else
                EXPECT_FALSE(r.shortcut.Shortcut) << where;
            EXPECT_EQ(GetIniValue(r.app.Settings(), L"Main", L"StartUp"),
                      std::to_wstring(c.option));
            EXPECT_TRUE(r.os.dialogs.Messages.empty()) << where;
        }
    }
}

TEST_F(SettingsWindow, AShortcutThatCannotBeSetUpIsReportedAfterTheSettingsAreWritten) {
    const struct {
        int option;
        bool refuses;
        const wchar_t* folder; // the program's folder
        bool reported;
    } cases[] = {
        {1, true, L"C:\\Varonel", true}, // read-only, locked, a shell call failing
        {3, true, L"C:\\Varonel", true},
        {0, true, L"C:\\Varonel", true}, // a shortcut that cannot be deleted
        {2, false, L"C:\\Café", true},   // code page 932 has no é: IShellLinkA cannot take it
        {0, false, L"C:\\Café", false},  // deleting needs no target
    };
    for (const auto& c : cases) {
        SettingsRig r;
        r.os.process.Folder = c.folder;
        // The paths in the state are derived from the process folder, so this has to run again
        // after the folder is changed.
        FixPaths(r.app.State, r.app.Os.process);
        // The profile functions cannot reach a settings file under a name without an ANSI form
        // at all: the settings of this case go where they can be kept.
        r.app.State.IniPath = L"C:\\Varonel\\Varonel.Ini";
        const ShortcutRecord old{L"C:\\Old\\Varonel.exe", L"J", 5};
        r.shortcut.Shortcut = old;
        // Makes the in-memory shortcut fail on creating as well as on deleting.
        r.shortcut.Refuses = c.refuses;
        frmSet& w = r.Open(0);
        Click(w.optStartUp[static_cast<std::size_t>(c.option)]);
        Click(w.chkEtc1);
        std::vector<std::string> writtenBeforeMessage;
        // Runs while the message is on screen and takes the file's lines at that moment. Reading
        // the file after the close could not tell whether the settings were written before or
        // after the message.
        r.os.dialogs.WhileShown = [&r, &writtenBeforeMessage] {
            writtenBeforeMessage = r.IniLines();
        };
        NativeOf(w.Form).Close();
        const auto where = std::wstring(c.folder) + L" " + std::to_wstring(c.option);
        // Stops the test on a wrong count, because the first message is indexed below.
        ASSERT_EQ(r.os.dialogs.Messages.size(), c.reported ? 1u : 0u) << where;
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"Main", L"StartUp"), std::to_wstring(c.option))
            << where;
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"Main", L"Make"), L"1") << where;
        if (!c.reported) {
            EXPECT_FALSE(r.shortcut.Shortcut) << where;
            continue;
        }
        const auto& message = r.os.dialogs.Messages[0];
        EXPECT_EQ(message.Kind, MessageKind::Information);
        // Only the sentence shared by the reported cases is looked for here; the full text of a
        // failed creation is checked in a test of its own.
        EXPECT_NE(message.Text.find(L"ログオン時の起動は、選んだとおりには設定されていません。"),
                  std::wstring::npos)
            << where;
        EXPECT_EQ(writtenBeforeMessage.size(), 8u) << "all six keys are in the file already";
        // This holds for the folder with é too, where the shortcut itself does not refuse: the
        // name has to be found unusable before the old shortcut is replaced.
        EXPECT_EQ(r.shortcut.Shortcut, old) << "the shortcut that was there stays";
    }
}

TEST_F(SettingsWindow, AStartupFolderTheShellDoesNotKnowIsPassedOverSilently) {
    // One option for each kind of request: delete, make with S and make with J.
    for (const int option : {0, 1, 3}) {
        SettingsRig r;
        r.shortcut.FolderFound = false;
        frmSet& w = r.Open(option);
        Click(w.cmdEnd);
        // The request is still made and recorded. Only its outcome, that there is no folder, is
        // not treated as a failure worth a message.
        EXPECT_EQ(r.shortcut.Calls.size(), 1u);
        EXPECT_TRUE(r.os.dialogs.Messages.empty()) << option;
        EXPECT_EQ(r.IniLines().size(), 8u) << option;
    }
}

TEST_F(SettingsWindow, OpeningAndClosingWithoutAChangeRewritesTheSameValues) {
    // The keys stand in the order the window writes them, with the same line ends, so rewriting
    // the values in place gives identical bytes. Open does not read section Main, so the mode 0
    // and the defaults passed below have to agree with this text.
    const std::string ini = "[Main]\r\nStartUp=0\r\nMake=0\r\nAfter=\r\n"
                            "[StartUp]\r\nType=3\r\nPoint=4\r\nList=c.lst\r\nFileNo=2\r\n";
    Ini(ini);
    Click(Open(0).cmdEnd);
    EXPECT_EQ(IniBytes(), ini) << "the FileNo of the logon run is kept";
    // The shortcut is set up on closing even when nothing was changed, and deleting one that is
    // not there raises no error.
    EXPECT_EQ(shortcut.Calls, std::vector<std::wstring>{L"delete"});
    EXPECT_FALSE(shortcut.Shortcut);
}

TEST_F(SettingsWindow, TheMainWindowOpensItModallyWithItsListNames) {
    Windows windows{app};
    for (const wchar_t* name : {L"z.lst", L"A.LST", L"m.lst"})
        os.files.Put(app.State.AppPath + name, "");
    // The name is matched in its stored letter case against the names found in the folder, where
    // it is entry 1.
    Ini("[StartUp]\r\nList=A.LST\r\n");
    frmMain& main = windows.Main();
    main.Show();
    const std::size_t formsBefore = os.uiBackend.Forms().size();
    std::wstring caption;
    std::vector<std::wstring> names;
    int chosenList = -1;
    bool ownerEnabled = true;
    // The click on cmdSet does not return until the settings window closes, so the look inside has
    // to be queued beforehand. It runs in the modal loop, and its last step closes the window to
    // let the click return.
    os.uiBackend.Post([&] {
        ASSERT_EQ(os.uiBackend.Forms().size(), formsBefore + 1);
        MemoryForm& settings = *os.uiBackend.Forms().back();
        caption = settings.Caption();
        ownerEnabled = NativeOf(main.Form).Enabled();
        std::vector<MemoryControl*> combos, options;
        // The form is reached only through the backend here, so its controls are picked by kind,
        // in the order the form lists them: the third combo box holds the list names and the
        // fourth option is mode 3.
        for (MemoryControl* control : settings.Controls()) {
            if (control->Design().Kind == ui::ControlKind::ComboBox)
                combos.push_back(control);
            if (control->Design().Kind == ui::ControlKind::OptionButton)
                options.push_back(control);
        }
        ASSERT_EQ(combos.size(), 3u);
        ASSERT_EQ(options.size(), 4u);
        names = combos[2]->Items();
        chosenList = combos[2]->Current();
        options[3]->Click();
        settings.Close();
    });
    NativeOf(main.cmdSet).Click();
    EXPECT_EQ(caption, L"設定画面");
    EXPECT_FALSE(ownerEnabled) << "modal";
    EXPECT_EQ(names, NativeOf(main.view.cmbList()).Items());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"z.lst", L"A.LST", L"m.lst"}));
    EXPECT_EQ(chosenList, 1);
    EXPECT_TRUE(NativeOf(main.Form).Enabled());
    EXPECT_EQ(shortcut.Calls, std::vector<std::wstring>{L"make:" + Exe + L"|J"});
    EXPECT_EQ(app.State.StartUpMode, 3);
    EXPECT_EQ(os.ui.LoadedForms(), 1u) << "the main window stays";
}

TEST(StartUpShortcutPath, HasOneBackslashBeforeTheName) {
    EXPECT_EQ(StartUpShortcutPath(L"C:\\Users\\me\\Startup"),
              L"C:\\Users\\me\\Startup\\Varonel Start Up.lnk");
    // The root of a drive already ends in a backslash, so none is added.
    EXPECT_EQ(StartUpShortcutPath(L"D:\\"), L"D:\\Varonel Start Up.lnk");
}

// A command the code page cannot hold is held all the same: the settings file turns to UTF-16
// with every key it held, and nothing is said.
TEST_F(SettingsWindow, AnAfterCommandTheCodePageCannotHoldIsHeld) {
    // One pass starts with the check box checked and the other with it clear, so the command is
    // both replaced and entered for the first time.
    for (const char* stored : {"C:\\Tools\\old.exe", ""}) {
        SettingsRig r;
        r.Ini(std::string("[Main]\r\nAfter=") + stored + "\r\n");
        // Open puts its arguments into the state without reading section Main, so the test reads
        // the stored command itself.
        frmSet& w = r.Open(0, 0, ReadText(r.app.Settings(), keys::AfterCommand));
        if (!Checked(w.chkEtc2))
            Click(w.chkEtc2);
        // The last character lies outside the basic plane and takes two UTF-16 units on Windows,
        // so the write and the read back must keep surrogate pairs whole.
        const std::wstring command = L"C:\\Tools\\\u2603 \uD55C \U0001F600.exe";
        w.txtEtc2.SetText(command);
        Click(w.cmdEnd);
        EXPECT_TRUE(r.os.dialogs.Messages.empty()) << stored;
        EXPECT_EQ(ReadText(r.app.Settings(), keys::AfterCommand), command) << stored;
        // FF FE is the byte order mark of little-endian UTF-16.
        EXPECT_EQ(r.os.files.Get(r.app.State.IniPath)->substr(0, 2), "\xFF\xFE") << stored;
        EXPECT_EQ(GetIniValue(r.app.Settings(), L"StartUp", L"List"), L"a.lst")
            << "the other keys are written";
        EXPECT_EQ(r.app.State.AfterCommand, command);
    }
}

TEST_F(SettingsWindow, AShortcutThatCannotBeSetUpIsToldOnLinesEndingInCrLf) {
    shortcut.Refuses = true;
    frmSet& w = Open(0);
    Click(w.optStartUp[1]);
    Click(w.cmdEnd);
    ASSERT_EQ(os.dialogs.Messages.size(), 1u);
    // Option 1 asks for a shortcut, so the first sentence speaks of creating it. The text is
    // compared whole, which pins the line end between the sentences as well.
    EXPECT_EQ(os.dialogs.Messages[0].Text,
              L"スタートアップのショートカット（Varonel Start Up.lnk）を作成できませんでした。\r\n"
              L"ログオン時の起動は、選んだとおりには設定されていません。");
}

} // namespace
} // namespace varonel::testing
