// Rules of the forms toolkit's model that need the in-memory backend's control over the system:
// events arriving in the middle of other events, a missing notification area, object lifetime,
// a change of DPI, minimising, nested modal forms.
#include "platform/memory/ui/MemoryUi.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class Toolkit : public ::testing::Test {
protected:
    // Declared before app, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the backend outlives the application.
    MemoryBackend backend;
    ui::Application app{backend};
};

TEST_F(Toolkit, EventsHandledWhileThePopupIsOpenRunButCannotOpenItAgain) {
    ui::Form form(app);
    ui::Menu menu(form);
    ui::Timer timer(form, 250);
    ui::TrayIcon tray(form);
    auto& item = menu.Add(L"メイン画面表示");
    int clicks = 0;
    int ticks = 0;
    item.OnClick = [&] { ++clicks; };
    timer.OnTick = [&] { ++ticks; };
    // ShowPopup returns only after the menu has closed, so this handler is still running when the
    // events below arrive.
    tray.OnMouse = [&](ui::TrayMouse event) {
        if (event == ui::TrayMouse::RightDown)
            menu.ShowPopup();
    };
    form.Load();
    tray.Add(L"Varonel");

    auto& native = NativeOf(menu);
    // Arranged before the click that opens the menu, because that click does not return until the
    // menu is closed.
    native.WhileNextPopupOpen([&] {
        NativeOf(tray).Mouse(ui::TrayMouse::RightDown); // a second one while the menu is open
        NativeOf(timer).Tick();
    });
    native.PickOnNextPopup(0);
    NativeOf(tray).Mouse(ui::TrayMouse::RightDown);
    // The right click that came while the menu was open was handled but opened no second menu. The
    // timer's tick and the picked item both ran.
    EXPECT_EQ(native.PopupsShown(), 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clicks, 1);
    NativeOf(tray).Mouse(ui::TrayMouse::RightDown);
    EXPECT_EQ(native.PopupsShown(), 2) << "closed menus open again";
}

TEST_F(Toolkit, AnIconRefusedForWantOfANotificationAreaIsAddedWhenOneAppears) {
    ui::Form form(app);
    ui::TrayIcon tray(form);
    form.Load();
    backend.NotificationArea = false;
    // The wrapper keeps the wish and the native side the fact. Add reports the failure, yet the
    // icon still counts as wanted, which is what lets the announcement below add it without
    // another call, and with the same tip.
    EXPECT_FALSE(tray.Add(L"Varonel"));
    EXPECT_TRUE(tray.Shown()) << "still wanted";
    EXPECT_FALSE(NativeOf(tray).Shown());
    backend.AnnounceNotificationArea();
    EXPECT_TRUE(NativeOf(tray).Shown());
    EXPECT_EQ(NativeOf(tray).Tip(), L"Varonel");
}

TEST_F(Toolkit, EndingTheSessionUnloadsEveryFormOnceAndEndsTheLoopOnce) {
    ui::Form first(app);
    ui::Form second(app);
    ui::Form never(app); // made but not loaded: not told, not counted
    int unloads = 0;
    // One counter serves the three forms, so 2 means that neither loaded form was told twice and
    // the unloaded one not at all.
    first.OnUnload = second.OnUnload = never.OnUnload = [&] { ++unloads; };
    first.Load();
    second.Load();
    backend.EndSession();
    EXPECT_EQ(unloads, 2);
    EXPECT_EQ(app.LoadedForms(), 0u);
    EXPECT_EQ(backend.QuitRequests(), 1);
}

TEST_F(Toolkit, ShowLoadsAFormAndADestroyedFormEndsNothing) {
    int loads = 0;
    int unloads = 0;
    {
        ui::Form form(app);
        form.OnLoad = [&] { ++loads; };
        form.OnUnload = [&] { ++unloads; };
        form.Show();
        EXPECT_TRUE(form.Loaded());
        EXPECT_TRUE(NativeOf(form).Visible());
        // The form is loaded already, so this must not run OnLoad again or count the form twice.
        form.Load();
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(app.LoadedForms(), 1u);
    }
    // The process ending without the windows' closing steps.
    EXPECT_EQ(unloads, 0);
    EXPECT_EQ(app.LoadedForms(), 0u);
    EXPECT_EQ(backend.QuitRequests(), 0);
}

TEST_F(Toolkit, AnObjectHandedToDisposeLaterLivesUntilTheOutermostEventEnds) {
    // Reports its own destruction through a reference, so the flag has to outlive it. make_shared
    // builds it in place; a temporary copied into place would set the flag too early.
    struct Probe {
        bool& gone;
        ~Probe() { gone = true; }
    };
    bool gone = false;
    ui::Form form(app);
    ui::ListBox list(form);
    list.AddItem(L"a");
    form.Load();
    list.OnClick = [&] {
        app.DisposeLater(std::make_shared<Probe>(gone));
        NativeOf(form).Close(); // an event inside the event: its end is not the outermost
        EXPECT_FALSE(gone);
    };
    NativeOf(list).ClickEntry(0);
    EXPECT_TRUE(gone);

    gone = false;
    app.DisposeLater(std::make_shared<Probe>(gone));
    EXPECT_FALSE(gone) << "outside any event it waits for the loop";
    // The form is closed by now, but the waiting object is still disposed of when the loop runs.
    app.Run();
    EXPECT_TRUE(gone);
}

TEST_F(Toolkit, AHandlerMayReplaceItselfWhileItRuns) {
    ui::Form form(app);
    ui::ListBox list(form);
    list.AddItem(L"a");
    form.Load();
    std::wstring seen;
    const std::wstring text(100, L'x'); // too big to live inside the std::function itself
    list.OnClick = [&list, &seen, text] {
        // This empties the function object that is being run. Unless the toolkit keeps the handler
        // alive for the length of the call, the captures used on the next line would already be
        // destroyed.
        list.OnClick = nullptr;
        seen = text; // still this handler's own copy
    };
    // Choosing an entry from code runs OnClick too, so no native click is needed.
    list.SetListIndex(0);
    EXPECT_EQ(seen, text);
    EXPECT_FALSE(list.OnClick);
}

TEST_F(Toolkit, AChangeOfDpiPlacesEveryControlAgainAndMeasuresAutoSizedLabelsAfresh) {
    ui::Form form(app, ui::FormStyle::Single);
    ui::Frame frame(form);
    ui::Button button(frame);
    ui::Label number(frame);
    frame.Move(30, 0, 3240, 3750);
    button.Move(2850, 3345, 300, 300);
    // The size is left at zero because AutoSize works it out from the caption.
    number.Move(150, 3270, 0, 0);
    number.SetCaption(L"3/120");
    number.SetAutoSize(true);
    form.SetSize(5040, 6210);
    int resizes = 0;
    form.OnResize = [&] { ++resizes; };
    form.Show();
    // Positions inside the frame are added to the frame's own: (30 + 2850) / 15 gives 192 pixels,
    // and 3345 / 15 gives 223.
    ASSERT_EQ(NativeOf(button).Bounds(), (ui::PixelRect{192, 223, 20, 20}));
    ASSERT_EQ(NativeOf(number).Bounds(), (ui::PixelRect{12, 218, 30, 12}));

    NativeOf(form).ChangeDpi(144);
    EXPECT_EQ(form.Dpi(), 144);
    // At 144 DPI a pixel is 10 twips: 2880 gives 288, and 3345 gives 334.5, which rounds up to
    // 335. Scaling the old pixels instead, 223 by one and a half, could gather rounding errors
    // with each change.
    EXPECT_EQ(NativeOf(button).Bounds(), (ui::PixelRect{288, 335, 30, 30}));
    EXPECT_EQ(NativeOf(number).Bounds(), (ui::PixelRect{18, 327, 45, 18}))
        << "measured in the font of the new DPI";
    // 30 pixels of 15 twips and 45 pixels of 10 twips are both 450.
    EXPECT_EQ(number.Width(), 450) << "the same twips";
    EXPECT_EQ(form.Width(), 5040);
    EXPECT_EQ(resizes, 2) << "the first show, then the new size";
}

TEST_F(Toolkit, MinimisingAndRestoringRunResizeWithMinimizedTellingWhich) {
    ui::Form form(app, ui::FormStyle::Sizable);
    std::vector<bool> seen;
    // Reads Minimized inside the handler, so the flag has to be up to date before OnResize runs.
    form.OnResize = [&] { seen.push_back(form.Minimized()); };
    form.Show();
    NativeOf(form).Minimize();
    NativeOf(form).Restore();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(Toolkit, NestedModalFormsDisableEveryFormBelowAndEnableThemInTurn) {
    ui::Form main(app, ui::FormStyle::Single);
    ui::Button mainButton(main);
    ui::Form manager(app, ui::FormStyle::Sizable);
    ui::Form viewer(app, ui::FormStyle::Dialog);
    main.Show();
    int mainClicks = 0;
    mainButton.OnClick = [&] { ++mainClicks; };
    std::vector<std::string> log;
    // Notes which of the two lower forms accept input at that moment; a form that is disabled is
    // left out of the line.
    const auto state = [&](const char* when) {
        log.push_back(std::string(when) + (NativeOf(main).Enabled() ? " main" : "") +
                      (NativeOf(manager).Enabled() ? " manager" : ""));
    };
    // ShowModal blocks until its form closes, so the steps for each modal form are posted before
    // it is shown. The inner post does the same for the viewer.
    backend.Post([&] {
        NativeOf(mainButton).Click(); // the system gives a disabled window no clicks
        backend.Post([&] {
            state("viewer open:");
            NativeOf(viewer).Close();
        });
        viewer.ShowModal();
        EXPECT_EQ(NativeOf(viewer).Owner(), &NativeOf(manager));
        state("viewer closed:");
        NativeOf(manager).Close();
    });
    manager.ShowModal();
    state("manager closed:");
    // Closing the viewer enables only the manager, because main is still held by the manager.
    // After the manager closes both names appear, as its own window was left enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"viewer open:", "viewer closed: manager",
                                             "manager closed: main manager"}));
    EXPECT_EQ(mainClicks, 0);
    EXPECT_EQ(NativeOf(manager).Owner(), &NativeOf(main));
}

TEST_F(Toolkit, AModalFormThatUnloadsInItsLoadReturnsAtOnceAndDisablesNothing) {
    ui::Form main(app, ui::FormStyle::Single);
    ui::Form dialog(app, ui::FormStyle::Dialog);
    main.Show();
    // The form is gone before ShowModal gets to waiting. It must notice that, or it would wait for
    // a close that has already happened, with the main form disabled.
    dialog.OnLoad = [&] { dialog.Unload(); };
    dialog.ShowModal();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_TRUE(NativeOf(main).Enabled());
    EXPECT_FALSE(NativeOf(dialog).Visible());
}

TEST_F(Toolkit, UpdatesStopTheListsPaintingUntilTheLastEndsAndReserveRoomOnce) {
    ui::Form form(app);
    ui::ListBox list(form, ui::ListStyle::Sorted);
    form.Load();
    auto& native = NativeOf(list);
    {
        // The update lasts as long as the returned object, so it has to be kept in a variable.
        // Painting resumes only when the outer one ends; the inner one asks for no room and leaves
        // the 5000 as reserved.
        auto outer = list.BeginUpdate(5000);
        {
            auto inner = list.BeginUpdate();
            list.AddItem(L"b");
            EXPECT_FALSE(native.Redrawing());
        }
        EXPECT_FALSE(native.Redrawing()) << "the outer update still lives";
        list.AddItem(L"a");
    }
    EXPECT_TRUE(native.Redrawing());
    EXPECT_EQ(native.Reserved(), 5000);
    // The entries were added as b, then a: sorting goes on while painting is stopped.
    EXPECT_EQ(native.Items(), (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(Toolkit, TheStandInCollationFoldsAsciiAndFullWidthLettersOnly) {
    // Hiragana あ comes before katakana ア instead of equalling it, so kana are not folded. A text
    // that is the beginning of another comes first.
    const struct {
        std::wstring a;
        std::wstring b;
        int sign;
    } cases[] = {
        {L"ABC", L"abc", 0}, {L"Ａｂ", L"ａＢ", 0}, {L"a", L"B", -1},   {L"b", L"A", 1},
        {L"ab", L"abc", -1}, {L"Z", L"あ", -1},     {L"あ", L"ア", -1}, {L"", L"", 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        const int result = backend.Collate(c.a, c.b);
        // Only the sign of a comparison is fixed, so the result is reduced to -1, 0 or 1: a result
        // of -7 gives 0 - 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << "row " << row++;
    }
}

} // namespace
} // namespace varonel::testing
