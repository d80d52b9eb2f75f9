// Rules of the forms toolkit's model that need the in-memory backend's control over the system:
// events arriving in the middle of other events, a missing notification area, object lifetime.
#include "platform/memory/ui/MemoryUi.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class Toolkit : public ::testing::Test {
protected:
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
    tray.OnMouse = [&](int code) {
        if (code == 516)
            menu.ShowPopup();
    };
    form.Load();
    tray.Add(L"Varonel");

    auto& native = NativeOf(menu);
    native.WhileNextPopupOpen([&] {
        NativeOf(tray).Mouse(516); // a second right click while the menu is open
        NativeOf(timer).Tick();
    });
    native.PickOnNextPopup(0);
    NativeOf(tray).Mouse(516);
    EXPECT_EQ(native.PopupsShown(), 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clicks, 1);
    NativeOf(tray).Mouse(516);
    EXPECT_EQ(native.PopupsShown(), 2) << "closed menus open again";
}

TEST_F(Toolkit, AnIconRefusedForWantOfANotificationAreaIsAddedWhenOneAppears) {
    ui::Form form(app);
    ui::TrayIcon tray(form);
    form.Load();
    backend.NotificationArea = false;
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
        list.OnClick = nullptr;
        seen = text; // still this handler's own copy
    };
    list.SetListIndex(0);
    EXPECT_EQ(seen, text);
    EXPECT_FALSE(list.OnClick);
}

} // namespace
} // namespace varonel::testing
