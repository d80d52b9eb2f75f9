// The forms toolkit's contract, against the backend of the build: the in-memory one natively,
// real Win32 windows under Wine.
#include "contract/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace varonel::testing {
namespace {

// A window holding one of each control, as the program's windows hold them.
struct Window {
    // The controls take the form in their constructors, so the initialisers may name it only
    // because the form is declared, and so built, before them.
    explicit Window(ui::Application& app)
        : form(app), list(form), menu(form), timer(form), tray(form) {}

    // Members are destroyed in reverse order of declaration, so tray, timer, menu and list go
    // before the form they were given. Keep the form first when you add a control here.
    ui::Form form;
    ui::ListBox list;
    ui::Menu menu;
    ui::Timer timer;
    ui::TrayIcon tray;
};

// The test framework builds a new object of this class for each TEST_F, so no test sees the
// windows or counts of another. The fixture must stay declared above app, whose initialiser reads
// through it.
class UiContract : public ::testing::Test {
protected:
    std::unique_ptr<UiFixture> fixture = MakeUiFixture();
    ui::Application& app = fixture->App();
};

// ---- Entries of list boxes and drop-down lists

// The rules both kinds share, run on each: a list on a shown form, and the user's way of
// making one of its entries current (a click in a list box, a choice in a drop-down list).
template <typename List>
class ListEntries : public ::testing::Test {
protected:
    // Runs before the body of each typed test. The form is shown while the list is still empty, so
    // the entries each test adds go to a list already in place on a shown form.
    ListEntries() {
        list.Move(90, 180, 3000, 1500);
        form.Show();
    }

    // The branch for the other kind is discarded at compile time, so the fixture needs ChooseEntry
    // only for the drop-down list and ClickEntry only for the list box. An ordinary if would have
    // to compile both calls for both kinds.
    void UserMakesCurrent(int index) {
        if constexpr (std::is_same_v<List, ui::ComboBox>)
            fixture->ChooseEntry(list, index);
        else
            fixture->ClickEntry(list, index);
    }

    // Built in this order and destroyed in the reverse one: the list goes before its form, and the
    // form before the fixture that owns the application it was given.
    std::unique_ptr<UiFixture> fixture = MakeUiFixture();
    ui::Form form{fixture->App()};
    List list{form};
};

// Passed to the typed suite so that a failing test is reported under the control's name; without
// it the framework would number the two kinds. The int it hands over is the position in the type
// list and is not needed.
struct ListKindName {
    template <typename List>
    static std::string GetName(int) {
        return std::is_same_v<List, ui::ComboBox> ? "ComboBox" : "ListBox";
    }
};
using ListKinds = ::testing::Types<ui::ListBox, ui::ComboBox>;
TYPED_TEST_SUITE(ListEntries, ListKinds, ListKindName);

// Checks that code and native list agree at the moment Click runs, not just afterwards: the
// expectation on the native index sits inside the handler itself.
TYPED_TEST(ListEntries, SettingTheListIndexFromCodeRunsClickInsideTheCallAndOnlyThere) {
    // The base class depends on the type parameter, so its members are found only through this->;
    // the plain names would not compile here.
    auto& fx = this->fixture;
    auto& items = this->list;
    for (const wchar_t* text : {L"a", L"b", L"c"})
        items.AddItem(text);
    std::vector<int> seen; // the index each Click found, native and model alike
    items.OnClick = [&] {
        EXPECT_EQ(fx->NativeCurrent(items), items.ListIndex());
        seen.push_back(items.ListIndex());
    };

    // Each valid call adds one entry to seen: 2 gives {2}, 2 again gives {2, 2}, and -1 gives {2,
    // 2, -1}. Comparing right after the call proves that Click was not put off to the message
    // loop.
    items.SetListIndex(2);
    EXPECT_EQ(seen, (std::vector<int>{2})) << "ran before SetListIndex returned";
    EXPECT_EQ(items.Text(), L"c");
    items.SetListIndex(2);
    items.SetListIndex(-1);
    EXPECT_EQ(seen, (std::vector<int>{2, 2, -1})) << "the same index and none run it too";
    EXPECT_EQ(items.Text(), L"");

    // A notification from the native list, had the calls above caused one, would be delivered
    // while time runs and would make a fourth entry.
    fx->LetTimeRun(50);
    EXPECT_EQ(seen.size(), 3u) << "nothing came back through the native list";

    // With three entries the accepted indices are 0 to 2, and -1 for none. 3 and -2 are the
    // nearest values outside on either side, and both must leave the current entry at -1.
    items.SetListIndex(3);
    items.SetListIndex(-2);
    EXPECT_EQ(seen.size(), 3u) << "an index outside the list is ignored";
    EXPECT_EQ(items.ListIndex(), -1);
}

// The counterpart of the test above for the user's side: here the change starts in the native
// list, and the model has to be up to date before the handler reads ListIndex.
TYPED_TEST(ListEntries, AUserClickRunsClickOnceWithTheClickedEntryCurrent) {
    auto& items = this->list;
    for (const wchar_t* text : {L"a", L"b", L"c"})
        items.AddItem(text);
    std::vector<int> seen;
    items.OnClick = [&] { seen.push_back(items.ListIndex()); };

    this->UserMakesCurrent(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(items.Text(), L"b");
    this->UserMakesCurrent(2);
    // Gives a second, late Click for the same choice the chance to show up; seen would then hold
    // three values instead of {1, 2}.
    this->fixture->LetTimeRun(50);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(this->fixture->NativeCurrent(items), 2);
}

// The rows build on each other: every change starts from the entries the row before left. A new
// row put in the middle therefore alters what all later rows must expect.
TYPED_TEST(ListEntries, EntriesAndTheCurrentEntryFollowInsertsAndRemovalsAsTheNativeListDoes) {
    auto& fx = this->fixture;
    auto& items = this->list;
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
        items.AddItem(text);
    items.SetListIndex(2);
    // The counter and its handler come after SetListIndex(2), whose own Click would otherwise be
    // counted and spoil the zero expected at the end.
    int clicks = 0;
    items.OnClick = [&] { ++clicks; };

    // The current entry is "c" from the start, and current says where it has got to. Inserting at
    // 0 moves it from 2 to 3, and inserting at 3, its own place, pushes it to 4. Index 8 in a list
    // of seven is refused. Removing entry 0 brings it back to 3, removing entry 5 below it changes
    // nothing, and removing entry 3 takes "c" itself, which leaves -1 and not a neighbour.
    const struct {
        const char* step;
        std::function<void(TypeParam&)> change;
        std::vector<std::wstring> entries;
        int current;
    } steps[] = {
        {"insert above", [](auto& l) { l.AddItem(L"z", 0); }, {L"z", L"a", L"b", L"c", L"d"}, 3},
        {"insert at the current entry",
         [](auto& l) { l.AddItem(L"y", 3); },
         {L"z", L"a", L"b", L"y", L"c", L"d"},
         4},
        {"append", [](auto& l) { l.AddItem(L"x"); }, {L"z", L"a", L"b", L"y", L"c", L"d", L"x"}, 4},
        {"index beyond the end",
         [](auto& l) { l.AddItem(L"w", 8); },
         {L"z", L"a", L"b", L"y", L"c", L"d", L"x"},
         4},
        {"remove above", [](auto& l) { l.RemoveItem(0); }, {L"a", L"b", L"y", L"c", L"d", L"x"}, 3},
        {"remove below", [](auto& l) { l.RemoveItem(5); }, {L"a", L"b", L"y", L"c", L"d"}, 3},
        {"remove the current entry",
         [](auto& l) { l.RemoveItem(3); },
         {L"a", L"b", L"y", L"d"},
         -1},
        {"clear", [](auto& l) { l.Clear(); }, {}, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change(items);
        EXPECT_EQ(fx->NativeEntries(items), s.entries);
        EXPECT_EQ(fx->NativeCurrent(items), s.current);
        EXPECT_EQ(items.ListIndex(), s.current);
        // An ASSERT and not an EXPECT, because the loop below reads s.entries at every index up to
        // ListCount; with a greater count it would read past the expected entries.
        ASSERT_EQ(items.ListCount(), static_cast<int>(s.entries.size()));
        for (int i = 0; i < items.ListCount(); ++i)
            EXPECT_EQ(items.List(i), s.entries[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(clicks, 0) << "adding and removing entries runs no Click";
}

// ---- Menu

TEST_F(UiContract, CaptionsSeparatorsAndCheckMarksReachTheNativeMenuWithoutRunningClick) {
    // The marks and the caption are set after the items were added, so this checks that later
    // changes are carried to the native menu and not only what Add was given.
    Window w(app);
    w.form.Load();
    auto& status = w.menu.Add(L"");
    w.menu.Add(L"-");
    auto& timed = w.menu.Add(L"時間切替を無効");
    int clicks = 0;
    // Both items get a copy of the same handler, and each copy refers to the same counter, so a
    // Click on either would show.
    status.OnClick = timed.OnClick = [&] { ++clicks; };

    // The first item gets its mark before its caption. Setting the caption must not lose the mark:
    // looks[0] expects both together.
    timed.SetChecked(true);
    status.SetChecked(true);
    status.SetCaption(L"切替時間 60 秒");
    const ui::MenuItemLook looks[] = {
        {L"切替時間 60 秒", false, true}, {L"", true, false}, {L"時間切替を無効", false, true}};
    for (int i = 0; i < 3; ++i) {
        const auto native = fixture->NativeItem(w.menu, i);
        EXPECT_EQ(native.Separator, looks[i].Separator) << i;
        EXPECT_EQ(native.Checked, looks[i].Checked) << i;
        // A separator is compared by its kind and mark only; its caption is left open, so the
        // empty text in looks[1] is never used.
        if (!native.Separator) {
            EXPECT_EQ(native.Caption, looks[i].Caption) << i;
        }
    }
    timed.SetChecked(false);
    EXPECT_FALSE(fixture->NativeItem(w.menu, 2).Checked);
    EXPECT_TRUE(w.menu.Item(1).IsSeparator());
    EXPECT_EQ(clicks, 0);
}

// The log puts the handlers and the return from ShowPopup in one sequence, so a Click that ran
// after the return would show as "returned" before "second".
TEST_F(UiContract, AnItemChosenFromThePopupRunsItsClickBeforeShowPopupReturns) {
    Window w(app);
    w.form.Load();
    auto& first = w.menu.Add(L"リスト順に壁紙を設定");
    w.menu.Add(L"-");
    auto& second = w.menu.Add(L"ランダムに壁紙を設定");
    std::vector<std::string> log;
    first.OnClick = [&] { log.push_back("first"); };
    second.OnClick = [&] { log.push_back("second"); };

    // The choice is arranged beforehand because the test gets control back from ShowPopup only
    // when the popup has closed. Positions count the separator, so 2 is the second of the two real
    // items.
    fixture->ArrangeNextPopup(w.menu, 2);
    w.menu.ShowPopup();
    log.push_back("returned");
    // std::nullopt stands for a popup closed without a choice; nothing may be logged between
    // "returned" and "closed".
    fixture->ArrangeNextPopup(w.menu, std::nullopt);
    w.menu.ShowPopup();
    log.push_back("closed");
    EXPECT_EQ(log, (std::vector<std::string>{"second", "returned", "closed"}));
}

TEST_F(UiContract, AFormUnloadedWhileItsPopupIsOpenRunsNoChoice) {
    Window w(app);
    w.form.Load();
    auto& item = w.menu.Add(L"終了（常駐解除）");
    int clicks = 0;
    item.OnClick = [&] { ++clicks; };

    // Item 0 is still arranged as the choice, and the callback unloads the form before the popup
    // is done. The zero therefore comes from the unload and not from the lack of a choice.
    fixture->ArrangeNextPopup(w.menu, 0, [&] { w.form.Unload(); });
    w.menu.ShowPopup();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(w.form.Loaded());
    fixture->ArrangeNextPopup(w.menu, 0);
    w.menu.ShowPopup(); // an unloaded form shows nothing
    EXPECT_EQ(clicks, 0);
}

// ---- Idle work

TEST_F(UiContract, IdleWorkRunsOnceForTheRequestsBeforeItAndNeverOnceCancelled) {
    fixture->HoldIdleWork();
    int runs = 0;
    ui::IdleTask task(app);
    task.OnIdle = [&] { ++runs; };
    // Two requests before any idle time count as one: runs must be 1 after the wait, not 2.
    task.Request();
    task.Request();
    EXPECT_EQ(runs, 0) << "not inside the request";
    fixture->LetTimeRun(100);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(task.Requested());

    // runs is 1 here. The next runs make it 2 and 3 and ask again each time; the fourth finds 4 <
    // 4 false and stops. A request made inside OnIdle must therefore count as a new one and not be
    // swallowed by the run in progress.
    task.OnIdle = [&] {
        if (++runs < 4)
            task.Request(); // work that stopped for the user asks again
    };
    task.Request();
    fixture->LetTimeRun(200);
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(task.InputWaiting());

    task.Request();
    task.Cancel();
    // Declared outside the block because the handler refers to it and must not outlive it, while
    // the task itself is destroyed with its request still pending.
    int gone = 0;
    {
        ui::IdleTask destroyed(app);
        destroyed.OnIdle = [&] { ++gone; };
        destroyed.Request();
    }
    // One wait covers both cases: the cancelled request must leave runs at 4, and the destroyed
    // task must never call its handler.
    fixture->LetTimeRun(100);
    EXPECT_EQ(runs, 4) << "cancelled";
    EXPECT_EQ(gone, 0) << "destroyed";
}

// ---- Timer

TEST_F(UiContract, ATimerTicksWhileItsFormIsLoadedAndItsIntervalIsNotZero) {
    Window w(app);
    int ticks = 0;
    // Handler and interval are set before the form is loaded, so loading alone has to start the
    // timer; nothing below sets the interval again until it has been 0.
    w.timer.OnTick = [&] { ++ticks; };
    w.timer.SetInterval(20);
    fixture->LetTimeRun(150);
    EXPECT_EQ(ticks, 0) << "the form is not loaded yet";

    w.form.Load();
    fixture->LetTimeRun(300);
    // 300 holds fifteen intervals of 20. Asking for only 3 ticks keeps the test steady where
    // timers are coarse or the machine is busy.
    EXPECT_GE(ticks, 3);

    w.timer.SetInterval(0);
    EXPECT_EQ(w.timer.Interval(), 0);
    // Taken after the interval became 0, so a tick that was already due at that moment would fail
    // the test as well.
    int before = ticks;
    fixture->LetTimeRun(150);
    EXPECT_EQ(ticks, before) << "interval 0 stops it";

    w.timer.SetInterval(20);
    fixture->LetTimeRun(300);
    EXPECT_GT(ticks, before) << "and a new interval starts it again";

    w.form.Unload();
    before = ticks;
    fixture->LetTimeRun(150);
    EXPECT_EQ(ticks, before) << "an unloaded form's timer is gone";
}

TEST_F(UiContract, ATimerThatStopsItselfInItsTickTicksOnce) {
    Window w(app);
    w.form.Load();
    int ticks = 0;
    // Without the 0 set from inside the handler, 300 would leave room for thirty ticks of 10.
    // Exactly one proves that the change takes effect during the tick itself.
    w.timer.OnTick = [&] {
        ++ticks;
        w.timer.SetInterval(0);
    };
    w.timer.SetInterval(10);
    fixture->LetTimeRun(300);
    EXPECT_EQ(ticks, 1);
}

// ---- Unloading

TEST_F(UiContract, EveryWayOfUnloadingRunsTheUnloadStepsOnceInOrder) {
    using Go = std::function<void(UiFixture&, ui::Form&)>;
    // The three ways share one signature so that the table below can run them alike, though
    // unloading from code needs no fixture.
    const Go code = [](UiFixture&, ui::Form& form) { form.Unload(); };
    const Go closeBox = [](UiFixture& f, ui::Form& form) { f.PressCloseBox(form); };
    const Go endSession = [](UiFixture& f, ui::Form& form) { f.EndSession(form); };
    const struct {
        const char* way;
        Go go;
        ui::UnloadReason reason;
    } ways[] = {
        {"code", code, ui::UnloadReason::Code},
        {"close box", closeBox, ui::UnloadReason::CloseBox},
        {"end of session", endSession, ui::UnloadReason::EndSession},
    };
    // Each way gets a window of its own, since a form that has been unloaded cannot be loaded
    // again for the next one.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Window w(app);
        std::vector<std::string> log;
        w.form.OnQueryUnload = [&](ui::UnloadReason reason) {
            EXPECT_EQ(reason, way.reason);
            log.push_back("query");
        };
        // Runs between the query and the end of the native window. The nested Unload must return
        // without starting the steps again, or the log would hold more than one "query" and one
        // "unload".
        w.form.OnUnload = [&] {
            log.push_back("unload");
            EXPECT_TRUE(w.form.Loaded()) << "still loaded while its steps run";
            w.form.Unload(); // a second request while unloading changes nothing
        };
        w.form.Load();
        EXPECT_EQ(app.LoadedForms(), 1u);
        // Noted while the form is loaded, because the check after the unload asks about this very
        // window and the form no longer has it to give.
        const void* window = fixture->NativeWindow(w.form);
        ASSERT_TRUE(fixture->WindowExists(window));

        way.go(*fixture, w.form);
        EXPECT_EQ(log, (std::vector<std::string>{"query", "unload"}));
        EXPECT_FALSE(w.form.Loaded());
        EXPECT_EQ(app.LoadedForms(), 0u);
        EXPECT_FALSE(fixture->WindowExists(window));

        // Repeats all three ways on the form already unloaded, whichever way was used first, and
        // then tries to load it. The log must stay at its two entries throughout.
        for (const auto& again : ways)
            again.go(*fixture, w.form);
        w.form.Load();
        EXPECT_EQ(log.size(), 2u) << "once, and an unloaded form does not load again";
        // Lets pending messages run while the window and the log, which the handlers refer to,
        // still exist; both end with this pass of the loop.
        fixture->LetTimeRun(10);
    }
}

TEST_F(UiContract, AFormTakesNoUserEventsOnceItsUnloadHasStarted) {
    Window w(app);
    w.list.AddItem(L"a");
    w.tray.Add(L"Varonel");
    w.timer.SetInterval(10);
    int events = 0;
    w.list.OnClick = [&] { ++events; };
    w.tray.OnMouse = [&](ui::TrayMouse) { ++events; };
    w.timer.OnTick = [&] { ++events; };
    w.form.Load();
    // The form is still loaded here and its controls still exist, so the events below do have
    // somewhere to arrive. They are refused because the unload has begun, and a timer of 10 has
    // time for ten ticks in 100.
    w.form.OnUnload = [&] {
        // As if a message box in this handler let these through.
        fixture->ClickEntry(w.list, 0);
        fixture->TrayMouse(w.tray, ui::TrayMouse::LeftDown);
        fixture->LetTimeRun(100);
        fixture->PressCloseBox(w.form);
    };
    w.form.Unload();
    EXPECT_EQ(events, 0);
}

TEST_F(UiContract, TheLoopEndsWhenTheLastLoadedFormIsUnloaded) {
    // Comes before any form is loaded: if Run waited for a first form instead of returning, the
    // test would stop here.
    app.Run(); // nothing loaded: returns at once

    ui::Form first(app);
    ui::Form second(app);
    std::vector<std::string> log;
    first.OnUnload = [&] { log.push_back("first"); };
    second.OnUnload = [&] { log.push_back("second"); };
    first.Load();
    second.Load();
    // Both jobs are posted before Run and handled in that order inside its loop. The first closes
    // one form and the loop must go on, as "still 1" shows; the second unloads the last form, and
    // that alone lets Run return.
    fixture->Post([&] { fixture->PressCloseBox(first); });
    fixture->Post([&] {
        log.push_back("still " + std::to_string(app.LoadedForms()));
        second.Unload();
    });
    app.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "still 1", "second"}));
    EXPECT_EQ(app.LoadedForms(), 0u);
}

// ---- Tray icon

TEST_F(UiContract, TheTrayIconIsShownUntilRemovedOrUnloadedAndPassesItsMouseEvents) {
    // Loading the form does not show the icon: the first check expects none until Add is called.
    Window w(app);
    w.form.Load();
    std::vector<ui::TrayMouse> events;
    w.tray.OnMouse = [&](ui::TrayMouse event) { events.push_back(event); };
    EXPECT_FALSE(fixture->NativeIconShown(w.tray));

    EXPECT_TRUE(w.tray.Add(L"Varonel（右クリックでメニューを表示）"));
    EXPECT_TRUE(w.tray.Shown());
    EXPECT_TRUE(fixture->NativeIconShown(w.tray));
    using enum ui::TrayMouse;
    // Every mouse event named here, Other included, is sent once and must come back unchanged and
    // in the same order; one dropped or mapped to a neighbour shows in the comparison.
    const std::vector<ui::TrayMouse> sent = {Move,      LeftDown, LeftUp,           LeftDoubleClick,
                                             RightDown, RightUp,  RightDoubleClick, Other};
    for (const auto event : sent)
        fixture->TrayMouse(w.tray, event);
    EXPECT_EQ(events, sent);

    EXPECT_TRUE(w.tray.Remove());
    EXPECT_FALSE(w.tray.Shown());
    EXPECT_FALSE(fixture->NativeIconShown(w.tray));
    EXPECT_FALSE(w.tray.Remove()) << "nothing left to remove";

    // An icon once removed can be added again, and this time the form's unload takes it away
    // without a call to Remove. Both the control's own state and the native icon must say so.
    w.tray.Add(L"Varonel");
    w.form.Unload();
    EXPECT_FALSE(w.tray.Shown());
    EXPECT_FALSE(fixture->NativeIconShown(w.tray)) << "the unload took the icon away";
}

TEST_F(UiContract, ADisplayChangeReachesEveryFormThatTakesEventsHiddenOnesToo) {
    ui::Form shown(app, ui::FormStyle::Single);
    ui::Form hidden(app);
    ui::Form unloaded(app);
    ui::Form notLoaded(app);
    int seen[4] = {};
    ui::Form* forms[] = {&shown, &hidden, &unloaded, &notLoaded};
    // The index is captured by value, as each handler needs the number it was made with, while the
    // counters are captured by reference and shared with the checks below.
    for (int i = 0; i < 4; ++i)
        forms[i]->OnDisplayChange = [&seen, i] { ++seen[i]; };
    shown.Show();
    hidden.Load();
    unloaded.Load();
    unloaded.Unload();

    fixture->ChangeDisplay();
    EXPECT_EQ(seen[0], 1) << "the shown form";
    EXPECT_EQ(seen[1], 1) << "the hidden form";
    // Two changes with no time between them must not be merged into one: the count goes from 1 to
    // 3.
    fixture->ChangeDisplay();
    fixture->ChangeDisplay();
    EXPECT_EQ(seen[0], 3) << "once for each message";
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[2], 0) << "an unloaded form";
    EXPECT_EQ(seen[3], 0) << "a form not loaded yet";
}

TEST_F(UiContract, AShownTrayIconComesBackWhenTheNotificationAreaIsRebuilt) {
    Window w(app);
    w.form.Load();
    w.tray.Add(L"Varonel");
    // Takes the native icon away without calling Remove, so the program still wants it shown. The
    // ASSERT makes sure that it is really gone, or the later check would pass with nothing
    // restored.
    fixture->LoseIconNatively(w.tray);
    ASSERT_FALSE(fixture->NativeIconShown(w.tray));
    // On Windows the shell broadcasts the TaskbarCreated message when it builds its taskbar anew,
    // and programs are expected to add their icons again in reply.
    fixture->AnnounceNotificationArea(w.form);
    EXPECT_TRUE(fixture->NativeIconShown(w.tray));

    w.tray.Remove();
    fixture->AnnounceNotificationArea(w.form);
    EXPECT_FALSE(fixture->NativeIconShown(w.tray)) << "a removed icon stays removed";
}

} // namespace
} // namespace varonel::testing
