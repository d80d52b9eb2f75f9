// The forms toolkit's controls and form geometry, against the backend of the build: the
// in-memory one natively, real Win32 windows under Wine (which reports 96 DPI and a 1024 x 768
// screen).
#include "contract/UiFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

// Every TEST_F gets a fixture and application of its own. app is read from fixture when the object
// is built, so the two must stay in this order.
class UiControls : public ::testing::Test {
protected:
    std::unique_ptr<UiFixture> fixture = MakeUiFixture();
    ui::Application& app = fixture->App();
};

// ---- Form geometry

TEST_F(UiControls, TwipsBecomePixelsAtTheWindowsDpiAndReadBackAsWholePixels) {
    // The positions in code are twips, 1440 to the inch. At 96 DPI that makes 15 twips a pixel,
    // the factor behind every number below.
    ui::Form form(app, ui::FormStyle::Sizable);
    ui::Frame frame(form);
    ui::Label inFrame(frame);
    ui::Button onForm(form);
    form.Load();
    // Stops the test at once on another DPI, where each pixel value below would be wrong for a
    // reason that has nothing to do with the conversion.
    ASSERT_EQ(form.Dpi(), 96);

    // 1500 / 15 = 100, 750 / 15 = 50, 9000 / 15 = 600 and 7485 / 15 = 499. All four divide evenly,
    // so the sizes read back unchanged.
    form.Move(1500, 750, 9000, 7485);
    EXPECT_EQ(fixture->NativeBounds(form), (ui::PixelRect{100, 50, 600, 499}));
    EXPECT_EQ(form.Width(), 9000);
    EXPECT_EQ(form.Height(), 7485);
    // Neither value is a whole number of pixels. 6845 / 15 is cut to 456 and reads back as 456 *
    // 15 = 6840; 7490 / 15 = 499.33 becomes 499 and reads back as 7485. Code must not expect to
    // read exactly what it set.
    form.SetSize(6845, 7490);
    EXPECT_EQ(form.Width(), 6840) << "456.33 pixels are 456";
    EXPECT_EQ(form.Height(), 7485);

    // Sets the inner area and not the outer size: 6720 / 15 = 448 by 7080 / 15 = 472 pixels, with
    // the border and title bar added around it.
    form.SetClientSize(6720, 7080);
    EXPECT_EQ(fixture->NativeClientSize(form), (ui::PixelSize{448, 472}));
    EXPECT_EQ(form.ClientWidth(), 6720);
    EXPECT_EQ(form.ClientHeight(), 7080);

    // The native bounds are counted from the form even for a control in a frame. inFrame lies at
    // 90 + 3360 = 3450 twips, which is 230 pixels, and at 180 + 3720 = 3900, which is 260. onForm
    // has no frame, so 4590 / 15 = 306 is its place as it stands.
    frame.Move(3360, 3720, 3270, 1515);
    inFrame.Move(90, 180, 3090, 780);
    onForm.Move(4590, 4590, 1500, 375);
    EXPECT_EQ(fixture->NativeBounds(frame), (ui::PixelRect{224, 248, 218, 101}));
    EXPECT_EQ(fixture->NativeBounds(inFrame), (ui::PixelRect{230, 260, 206, 52}))
        << "placed inside its frame";
    EXPECT_EQ(fixture->NativeBounds(onForm), (ui::PixelRect{306, 306, 100, 25}));
    // The frame's left edge is now at 12 pixels, and the label's own 90 twips add 6, which gives
    // 18. Only the frame was moved; the label has to follow without a call of its own.
    frame.SetLeft(180);
    EXPECT_EQ(fixture->NativeBounds(inFrame).Left, 18) << "moves with its frame";
    EXPECT_EQ(inFrame.Left(), 90) << "its own place is relative to the frame";
    form.Unload();
}

TEST_F(UiControls, CenteringUsesTheOuterSizeAndTheEdgeWhereTheWindowDoesNotFit) {
    const ui::PixelSize screen = fixture->NativeScreen();
    ui::Form form(app, ui::FormStyle::Single);
    form.Load();
    // 5040 by 6210 twips are 336 by 414 pixels, the numbers used below. On a 1024 x 768 screen
    // that puts the window at (1024 - 336) / 2 = 344 and (768 - 414) / 2 = 177.
    form.SetSize(5040, 6210);
    form.CenterOnScreen();
    const ui::PixelRect placed = fixture->NativeBounds(form);
    EXPECT_EQ(placed.Left, (screen.Width - 336) / 2);
    EXPECT_EQ(placed.Top, (screen.Height - 414) / 2);
    EXPECT_EQ(form.Left(), placed.Left * 15);

    // Ten pixels higher than the screen: plain centring would give a top of -5 and push the title
    // bar off the screen, so the edge is used instead. The width of 600 pixels still fits and is
    // centred as before.
    form.SetSize(9000, (screen.Height + 10) * 15);
    form.CenterOnScreen();
    const ui::PixelRect tall = fixture->NativeBounds(form);
    EXPECT_EQ(tall.Top, 0) << "as high as the screen or higher: the top edge";
    EXPECT_EQ(tall.Left, (screen.Width - tall.Width) / 2);
    form.Unload();
}

TEST_F(UiControls, ResizeRunsAtTheFirstShowForEveryUserResizeAndForSizeChangesFromCode) {
    ui::Form form(app, ui::FormStyle::Sizable);
    std::vector<std::string> log;
    // The smallest size, as a window enforces it in its own Resize.
    form.OnResize = [&] {
        log.push_back(fixture->NativeVisible(form) ? "visible" : "hidden");
        if (form.Width() < 6840)
            form.SetSize(6840, form.Height());
    };
    // The form has no shown window yet, and the size is wide enough for the handler to leave
    // alone. The first Resize is therefore the one Show runs, logged as "hidden" because the
    // layout is done before the window appears.
    form.SetSize(7200, 7485);
    EXPECT_TRUE(log.empty()) << "not before it is shown";
    form.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"hidden"})) << "laid out before it appears";
    form.SetSize(7200, 7485);
    EXPECT_EQ(log.size(), 1u) << "an unchanged size runs nothing";

    log.clear();
    // The user's sizes are in pixels. 500 are 7500 twips, above the limit, so the handler changes
    // nothing and there is one entry.
    fixture->ResizeByUser(form, 500, 520);
    EXPECT_EQ(log, (std::vector<std::string>{"visible"}));
    log.clear();
    // 300 pixels are 4500 twips, so the handler sets 6840. That runs Resize a second time inside
    // the first, and the window ends at 456 pixels.
    fixture->ResizeByUser(form, 300, 520);
    EXPECT_EQ(log.size(), 2u) << "the user's change, then the handler's own inside it";
    EXPECT_EQ(fixture->NativeBounds(form).Width, 456);
    form.Unload();
}

TEST_F(UiControls, TheSmallestSizeHoldsForEveryStepOfTheUsersDragAndForCode) {
    ui::Form form(app, ui::FormStyle::Sizable);
    std::vector<ui::PixelSize> seen; // the outer size each Resize found
    // Records the size at every step and not just the last one, so that a window which shrinks
    // below the limit for a moment and then springs back is caught.
    form.OnResize = [&] {
        const ui::PixelRect now = fixture->NativeBounds(form);
        seen.push_back({now.Width, now.Height});
    };
    // Unlike the test before, the limit is given to the form itself and the handler corrects
    // nothing.
    form.SetMinimumSize(6840, 7485); // 456 x 499 pixels
    form.SetSize(9000, 9000);
    form.Show();

    // Each direction is held on its own: 700 by 200 keeps its width and gets only its height
    // raised. The limit itself counts as allowed, and sizes above it pass through untouched.
    const struct {
        const char* step;
        int width, height;
        ui::PixelSize got;
    } drags[] = {
        {"below in both directions", 300, 320, {456, 499}},
        {"below in one", 700, 200, {700, 499}},
        {"the smallest itself", 456, 499, {456, 499}},
        {"above", 700, 650, {700, 650}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.step);
        seen.clear();
        fixture->ResizeByUser(form, d.width, d.height);
        const ui::PixelRect now = fixture->NativeBounds(form);
        EXPECT_EQ((ui::PixelSize{now.Width, now.Height}), d.got);
        for (const auto& size : seen) {
            EXPECT_GE(size.Width, 456) << "never smaller, not even for one Resize";
            EXPECT_GE(size.Height, 499);
        }
    }
    // seen is cleared at the start of each drag and not at its end, so it still holds the sizes of
    // the last one here.
    EXPECT_EQ(seen.back(), (ui::PixelSize{700, 650}));

    // 3000 twips are 200 pixels, below the limit in both directions, so both are raised to 456 and
    // 499.
    form.SetSize(3000, 3000);
    EXPECT_EQ(form.Width(), 6840) << "code gets the smallest size too";
    EXPECT_EQ(form.Height(), 7485);
    // A negative width is raised like any other that is too small. The height lies above the limit
    // and only loses its fraction: 8000 / 15 is cut to 533, which reads back as 7995.
    form.SetSize(-500, 8000);
    EXPECT_EQ(form.Width(), 6840);
    EXPECT_EQ(form.Height(), 7995) << "533 pixels";

    // Lifts the limit again. 6000 twips are 400 pixels, less than the 456 enforced until now, so
    // the value coming back unchanged shows that the old limit is gone.
    form.SetMinimumSize(0, 0);
    form.SetSize(6000, 6000);
    EXPECT_EQ(form.Width(), 6000) << "0 by 0 leaves it to the system";
    form.Unload();
}

TEST_F(UiControls, MaximisingRunsResizeAndTheOuterSizeReadsAsTheMaximisedOne) {
    const ui::PixelSize screen = fixture->NativeScreen();
    ui::Form form(app, ui::FormStyle::Sizable);
    int resizes = 0;
    form.OnResize = [&] { ++resizes; };
    form.SetMinimumSize(6840, 7485);
    form.SetSize(7200, 7485);
    form.Show();
    // Show has already run Resize once, so the counter starts again here to count the maximising
    // alone.
    resizes = 0;

    fixture->Maximize(form);
    EXPECT_TRUE(form.Maximized());
    EXPECT_FALSE(form.Minimized());
    // At least one, not exactly one: the contract leaves open how many size changes the system
    // makes on the way. What counts is that the handler hears of the new size.
    EXPECT_GE(resizes, 1);
    const ui::PixelRect full = fixture->NativeBounds(form);
    EXPECT_GE(full.Width, screen.Width) << "the border lies beyond the screen's edges";
    // Width and Height report the window as it is now, not the size it will return to; multiplying
    // by 15 turns the native pixels back into twips.
    EXPECT_EQ(form.Width(), full.Width * 15);
    EXPECT_EQ(form.Height(), full.Height * 15);
    EXPECT_GT(form.ClientWidth(), 7200);

    resizes = 0;
    // The size before maximising has to be kept by the window and not by the caller, who sets
    // nothing here and still gets 7200 by 7485 back.
    fixture->Restore(form);
    EXPECT_FALSE(form.Maximized());
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(form.Width(), 7200) << "the size it had before";
    EXPECT_EQ(form.Height(), 7485);
    form.Unload();
}

TEST_F(UiControls, AModalFormRunsUntilUnloadedWithItsOwnerDisabledMeanwhile) {
    ui::Form main(app, ui::FormStyle::Single);
    main.Show();
    ui::Form dialog(app, ui::FormStyle::Dialog);
    std::vector<std::string> log;
    dialog.OnLoad = [&] { log.push_back("load"); };
    dialog.OnUnload = [&] { log.push_back("unload"); };
    // Posted before ShowModal because that call does not return until the dialog is unloaded. The
    // jobs run in its loop, in the order they were posted: first this look at both windows, then
    // the close box.
    fixture->Post([&] {
        log.push_back(fixture->NativeEnabled(main) ? "owner enabled" : "owner disabled");
        log.push_back(fixture->NativeVisible(dialog) ? "shown" : "hidden");
        EXPECT_FALSE(main.Enabled());
    });
    // This is what ends the modal loop; without it ShowModal would never return.
    fixture->Post([&] { fixture->PressCloseBox(dialog); });

    dialog.ShowModal();
    log.push_back("returned");
    // "load" comes first although nothing loaded the dialog beforehand: ShowModal does it.
    // "unload" before "returned" shows that the handler has finished by the time the caller goes
    // on.
    EXPECT_EQ(log,
              (std::vector<std::string>{"load", "owner disabled", "shown", "unload", "returned"}));
    EXPECT_TRUE(fixture->NativeEnabled(main));
    EXPECT_TRUE(main.Enabled());
    // Only the owner is left, enabled again. Closing the dialog must not end or unload anything
    // but itself.
    EXPECT_EQ(app.LoadedForms(), 1u);
    main.Unload();
}

// ---- Controls that run Click at once

TEST_F(UiControls, AComboBoxRunsClickInsideSetListIndexAndOnceForAUsersChoice) {
    ui::Form form(app);
    ui::ComboBox combo(form);
    // The place is in twips from the form's corner. The form is shown before the entries are
    // added, so each one has to reach a native list that already exists.
    combo.Move(90, 180, 1500, 300);
    form.Show();
    for (const wchar_t* name : {L"a.lst", L"b.lst", L"c.lst"})
        combo.AddItem(name);
    std::vector<std::wstring> seen; // the text each Click found, native and model alike
    combo.OnClick = [&] {
        EXPECT_EQ(fixture->NativeCurrent(combo), combo.ListIndex());
        seen.push_back(combo.Text());
    };

    // Three valid calls give three runs: index 1, the same index again, and -1, for which Text is
    // empty. Index 3 is one past the last of three entries and must not even run Click.
    combo.SetListIndex(1);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"b.lst"})) << "before SetListIndex returned";
    combo.SetListIndex(1);
    combo.SetListIndex(-1);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"b.lst", L"b.lst", L""}));
    combo.SetListIndex(3);
    EXPECT_EQ(seen.size(), 3u) << "outside the list: ignored";

    seen.clear();
    // The user's choice goes through the native list, which reports it back. Waiting afterwards
    // makes sure that the choice is not reported a second time.
    fixture->ChooseEntry(combo, 2);
    fixture->LetTimeRun(30);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"c.lst"}));
    EXPECT_EQ(combo.ListIndex(), 2);

    seen.clear();
    // "c.lst" is current at 2. The insert at 0 moves it to 3, and removing entry 1, "a.lst",
    // brings it back to 2, so the index is the same as before although two changes lie between.
    combo.AddItem(L"z.lst", 0);
    combo.RemoveItem(1);
    EXPECT_EQ(fixture->NativeEntries(combo),
              (std::vector<std::wstring>{L"z.lst", L"b.lst", L"c.lst"}));
    EXPECT_EQ(combo.Text(), L"c.lst") << "the chosen entry moved down with the insert";
    EXPECT_EQ(fixture->NativeText(combo), L"c.lst");
    // Entry 2 is the current one. It leaves no successor: the index becomes -1, and still no Click
    // runs.
    combo.RemoveItem(2);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_TRUE(seen.empty()) << "adding and removing runs nothing";
    form.Unload();
}

TEST_F(UiControls, OptionButtonsAreOneGroupPerContainerAndRunClickWhenSelected) {
    ui::Form form(app);
    ui::Frame left(form);
    ui::Frame right(form);
    // The group follows from the container passed here: file and path share the left frame and
    // exclude each other, while other stands alone in the right one.
    ui::OptionButton file(left, ui::OptionLook::PushButton);
    ui::OptionButton path(left, ui::OptionLook::PushButton);
    ui::OptionButton other(right);
    for (auto* option : {&file, &path, &other})
        option->Move(90, 180, 1500, 375);
    // All three were put at a top of 180 with a height of 375, so they end at 555. 600 puts path
    // clear of file, and a click on it cannot land on its neighbour.
    path.SetTop(600);
    form.Show();
    std::vector<std::string> log;
    file.OnClick = [&] { log.push_back("file"); };
    path.OnClick = [&] { log.push_back("path"); };
    other.OnClick = [&] { log.push_back("other"); };

    // Selecting file comes after other on purpose: had the two frames formed one group, other
    // would have lost its value by the check below.
    other.SetValue(true);
    file.SetValue(true);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "file"})) << "at once, inside SetValue";
    file.SetValue(true);
    EXPECT_EQ(log.size(), 3u) << "also when it is selected already";
    EXPECT_TRUE(other.Value()) << "another container is another group";

    log.clear();
    // The user's click has two effects, path selected and file cleared, but only path runs Click.
    // The button that loses the selection stays silent.
    fixture->Click(path);
    EXPECT_EQ(log, (std::vector<std::string>{"path"}));
    EXPECT_FALSE(file.Value());
    EXPECT_TRUE(path.Value());
    EXPECT_FALSE(fixture->NativeChecked(file));
    EXPECT_TRUE(fixture->NativeChecked(path));
    // This differs from SetValue(true) on a selected button, which does run Click: a user's click
    // runs it only when it changes the selection.
    fixture->Click(path);
    fixture->LetTimeRun(20);
    EXPECT_EQ(log.size(), 1u) << "clicking the selected button changes nothing";

    // Clearing the selected button selects no other one in its place, so the left group may end
    // with nothing chosen.
    path.SetValue(false);
    EXPECT_FALSE(fixture->NativeChecked(path));
    EXPECT_EQ(log.size(), 1u) << "clearing runs nothing";
    form.Unload();
}

TEST_F(UiControls, ACheckBoxRunsClickInsideSetValueAndOnceForEachUserClick) {
    ui::Form form(app);
    ui::CheckBox box(form);
    box.Move(150, 780, 4800, 210);
    box.SetCaption(L"壁紙変更後にコマンドを実行する（他ファイル起動）");
    form.Show();
    std::vector<bool> seen;
    // Stores the value each run finds, so the list shows both how often Click ran and that the new
    // value was already in place.
    box.OnClick = [&] { seen.push_back(box.Value()); };

    // Setting the same value twice still runs Click twice. The user's click then turns true into
    // false, which gives {true, true, false}.
    box.SetValue(true);
    box.SetValue(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(fixture->NativeChecked(box));
    fixture->Click(box);
    fixture->LetTimeRun(20);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(fixture->NativeChecked(box));
    EXPECT_EQ(fixture->NativeText(box), L"壁紙変更後にコマンドを実行する（他ファイル起動）");
    form.Unload();
}

// ---- List boxes

TEST_F(UiControls, ASortedListKeepsItsEntriesInCollationOrderWithoutRegardToCase) {
    ui::Form form(app);
    ui::ListBox work(form, ui::ListStyle::Sorted);
    work.Move(90, 510, 3000, 4560);
    form.Load();
    int clicks = 0;
    work.OnClick = [&] { ++clicks; };
    const std::vector<std::wstring> added = {
        L"C:\\写真\\b.jpg",    L"C:\\写真\\A.bmp",      L"C:\\写真\\c.BMP",
        L"C:\\写真\\B2.jpg",   L"C:\\写真\\あさひ.jpg", L"C:\\写真\\10.bmp",
        L"C:\\写真\\かわ.bmp", L"C:\\写真\\いぬ.BMP",   L"C:\\写真\\a.jpg",
    };
    {
        // The object returned lives to the end of this block, and the update lasts as long as it
        // does. The brace must close before the entries are read back. The count tells the list
        // how many entries are coming.
        auto update = work.BeginUpdate(static_cast<int>(added.size()));
        for (const auto& path : added)
            work.AddItem(path);
    }
    // Letters compare without regard to case, so "A.bmp" and "a.jpg" are told apart by their
    // endings. The dot sorts before the digit, which puts "b.jpg" ahead of "B2.jpg". Digits come
    // before letters, and the kana names come last in their own order.
    const std::vector<std::wstring> sorted = {
        L"C:\\写真\\10.bmp",     L"C:\\写真\\A.bmp",    L"C:\\写真\\a.jpg",
        L"C:\\写真\\b.jpg",      L"C:\\写真\\B2.jpg",   L"C:\\写真\\c.BMP",
        L"C:\\写真\\あさひ.jpg", L"C:\\写真\\いぬ.BMP", L"C:\\写真\\かわ.bmp",
    };
    EXPECT_EQ(fixture->NativeEntries(work), sorted);
    for (int i = 0; i < work.ListCount(); ++i)
        EXPECT_EQ(work.List(i), sorted[static_cast<std::size_t>(i)]) << i;
    // "b.jpg" is entry 3 and equals the new text but for case. Equal texts go in behind those
    // already there, so AddItem returns 4, the place really used, and not the 0 that was asked
    // for.
    EXPECT_EQ(work.AddItem(L"C:\\写真\\B.jpg", 0), 4)
        << "the index is ignored: sorted in after the entry that differs only in case";
    EXPECT_EQ(app.Collate(L"abc", L"ABC"), 0);
    EXPECT_EQ(clicks, 0);
    form.Unload();
}

// Entries that collate equal (they differ in case only) go after those already there and keep
// the order they came in, in a sorted list as much as in the others.
TEST_F(UiControls, AddingManyEntriesAtOnceGivesWhatAddingThemOneByOneGives) {
    ui::Form form(app);
    form.Load();
    // The first entries already hold a pair that differs only in case, and the later ones add to
    // it, so the order among equals is tested both inside the batch and against what was there.
    const std::vector<std::wstring> first = {L"C:\\写真\\b.jpg", L"C:\\写真\\d.jpg",
                                             L"C:\\写真\\B.jpg"};
    const std::vector<std::wstring> more = {
        L"C:\\写真\\c.bmp", L"C:\\写真\\A.bmp", L"C:\\写真\\b.JPG", L"C:\\写真\\いぬ.jpg",
        L"C:\\写真\\e.jpg", L"C:\\写真\\a.bmp", L"C:\\写真\\D.JPG"};
    const struct {
        ui::ListStyle style;
        const char* kind;
    } cases[] = {{ui::ListStyle::Sorted, "sorted"},
                 {ui::ListStyle::Single, "single"},
                 {ui::ListStyle::Extended, "extended"}};
    // Both lists are made anew for each style and filled side by side, so whatever one.AddItem
    // does entry by entry is the measure for the batch.
    for (const auto& [style, kind] : cases) {
        ui::ListBox one(form, style);
        ui::ListBox many(form, style);
        for (ui::ListBox* list : {&one, &many}) {
            for (const auto& text : first)
                list->AddItem(text);
            // Gives both lists a current entry for the batch to move. In the sorted list it is
            // "B.jpg", which goes from 1 to 3 when the two a-names arrive before it; in the other
            // styles everything is appended and it stays at 1.
            list->SetListIndex(1);
        }
        for (const auto& text : more)
            one.AddItem(text);
        // The one call under test. Everything after it compares this list with its neighbour,
        // first in the model and then in the native control.
        many.AddItems(more);
        ASSERT_EQ(many.ListCount(), one.ListCount()) << kind;
        for (int i = 0; i < one.ListCount(); ++i)
            EXPECT_EQ(many.List(i), one.List(i)) << kind << " entry " << i;
        EXPECT_EQ(fixture->NativeEntries(many), fixture->NativeEntries(one)) << kind;
        EXPECT_EQ(many.ListIndex(), one.ListIndex()) << kind;
        EXPECT_EQ(fixture->NativeCurrent(many), fixture->NativeCurrent(one)) << kind;
        // Compared as well because inserting above an entry could leave the selection mark on its
        // old place while the current index moves on.
        EXPECT_EQ(fixture->NativeSelection(many), fixture->NativeSelection(one)) << kind;
    }
    form.Unload();
}

TEST_F(UiControls, AnExtendedListSelectsWithCtrlAndShiftAndRunsClickOncePerChange) {
    ui::Form form(app);
    ui::ListBox list(form, ui::ListStyle::Extended);
    list.Move(90, 510, 3000, 4740);
    form.Show();
    for (const wchar_t* name : {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg", L"e.jpg", L"f.jpg"})
        list.AddItem(name);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    using Key = UiFixture::Key;
    // Each step starts from the selection the one before left. The shift-click at 2 takes its
    // range from entry 1, the last one clicked, even though that click had removed it, and it
    // drops entry 4, which lies outside the range.
    const struct {
        const char* step;
        int index;
        Key key;
        std::vector<bool> selected;
    } steps[] = {
        {"click", 1, Key::None, {false, true, false, false, false, false}},
        {"ctrl-click adds", 4, Key::Ctrl, {false, true, false, false, true, false}},
        {"ctrl-click removes", 1, Key::Ctrl, {false, false, false, false, true, false}},
        {"shift-click: the range from the last click",
         2,
         Key::Shift,
         {false, true, true, false, false, false}},
        {"click alone", 5, Key::None, {false, false, false, false, false, true}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const int before = clicks;
        fixture->ClickEntry(list, s.index, s.key);
        // One run for each click, however many entries it changes: the shift-click alters three of
        // them and still counts once.
        EXPECT_EQ(clicks, before + 1);
        EXPECT_EQ(fixture->NativeSelection(list), s.selected);
        // The clicked entry becomes the current one even when a ctrl-click has just deselected it,
        // so in this style ListIndex does not tell that an entry is selected.
        EXPECT_EQ(list.ListIndex(), s.index);
        int count = 0;
        for (int i = 0; i < list.ListCount(); ++i) {
            EXPECT_EQ(list.Selected(i), s.selected[static_cast<std::size_t>(i)]) << i;
            count += s.selected[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        EXPECT_EQ(list.SelCount(), count);
    }

    // The steps above leave only entry 5 selected. Selecting 0, clearing 5 and selecting 3 gives
    // exactly 0 and 3, since a change from code leaves the other entries alone.
    clicks = 0;
    list.SetSelected(0, true);
    EXPECT_EQ(clicks, 1) << "at once, inside SetSelected";
    list.SetSelected(5, false);
    list.SetSelected(3, true);
    EXPECT_EQ(fixture->NativeSelection(list),
              (std::vector<bool>{true, false, false, true, false, false}));
    // Entry 0 takes its own selection with it, and the entry selected at 3 is now at 2. One of the
    // two selected entries is left.
    list.RemoveItem(0);
    EXPECT_EQ(fixture->NativeSelection(list), (std::vector<bool>{false, false, true, false, false}))
        << "the selection stays with its entries";
    EXPECT_EQ(list.SelCount(), 1);
    // Setting the index from code adds entry 4 to the selection; it does not replace it as a plain
    // click would.
    list.SetListIndex(4);
    EXPECT_EQ(fixture->NativeCurrent(list), 4);
    EXPECT_TRUE(list.Selected(4)) << "the current entry is selected";
    EXPECT_TRUE(list.Selected(2)) << "and the others keep theirs";
    form.Unload();
}

// A list box that is hardly ever shown may keep its entries out of the native list while it is
// hidden; once shown, the native list holds what the list box holds, in the same places.
TEST_F(UiControls, AListHeldWhileHiddenShowsWhatItHolds) {
    ui::Form form(app);
    form.Show();
    const struct {
        ui::ListStyle style;
        const char* kind;
    } cases[] = {{ui::ListStyle::Single, "single"}, {ui::ListStyle::Extended, "extended"}};
    for (const auto& [style, kind] : cases) {
        ui::ListBox list(form, style);
        list.Move(90, 510, 3000, 2000);
        // Asked for before the list is hidden and filled, so the entries added below may be kept
        // back. The list must answer every question about itself all the same.
        list.HoldWhileHidden();
        list.SetVisible(false);
        std::vector<std::wstring> names;
        for (int i = 0; i < 40; ++i)
            names.push_back(L"p" + std::to_wstring(i) + L".jpg");
        // The current entry starts at 20. Removing entry 0 makes it 19, the insert at 5 makes it
        // 20 again, and the removal at 30 and the new text at 7 do not touch it. "p3.jpg",
        // selected in the extended list, moves to 2 and stays there.
        list.AddItems(names);
        list.SetListIndex(20);
        if (style == ui::ListStyle::Extended)
            list.SetSelected(3, true);
        list.RemoveItem(0);            // before the current entry
        list.AddItem(L"new.jpg", 5);   // before it too
        list.RemoveItem(30);           // after it
        list.SetList(7, L"seven.jpg"); // renamed in place
        // From here on the native list has to match. What it shows is compared with what the list
        // box itself reports, so the two cannot be wrong in different ways unnoticed.
        list.SetVisible(true);
        std::vector<std::wstring> entries;
        std::vector<bool> selection;
        for (int i = 0; i < list.ListCount(); ++i) {
            entries.push_back(list.List(i));
            selection.push_back(list.Selected(i));
        }
        EXPECT_EQ(list.ListIndex(), 20) << kind;
        EXPECT_EQ(fixture->NativeEntries(list), entries) << kind;
        EXPECT_EQ(fixture->NativeCurrent(list), 20) << kind;
        // The native selection is compared only for the extended list; with single selection the
        // current entry, checked above, says it all.
        if (style == ui::ListStyle::Extended) {
            EXPECT_EQ(fixture->NativeSelection(list), selection) << kind;
        }

        // Emptied and filled anew while hidden again: the same once shown.
        list.SetVisible(false);
        // The native list was filled by the first showing, so this checks that the old entries are
        // taken out again and are not left in front of the two new ones.
        list.Clear();
        list.AddItems({L"a.jpg", L"b.jpg"});
        list.SetListIndex(1);
        list.SetVisible(true);
        EXPECT_EQ(fixture->NativeEntries(list), (std::vector<std::wstring>{L"a.jpg", L"b.jpg"}))
            << kind;
        EXPECT_EQ(fixture->NativeCurrent(list), 1) << kind;
    }
    form.Unload();
}

TEST_F(UiControls, AnExtendedListChangesTextsAndRemovesManyEntriesKeepingTheSelection) {
    ui::Form form(app);
    ui::ListBox list(form, ui::ListStyle::Extended);
    ui::ListBox hidden(form, ui::ListStyle::Extended); // the other view, in the same place
    list.Move(90, 510, 3000, 4740);
    hidden.Move(90, 510, 3000, 4740);
    hidden.SetVisible(false);
    // Only one of the two lists is visible when the entries arrive; the hidden one must take the
    // same entries and selections without being shown.
    form.Show();
    std::vector<std::wstring> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(L"p" + std::to_wstring(i) + L".jpg");
    list.AddItems(names);
    hidden.AddItems(names);
    EXPECT_EQ(fixture->NativeEntries(list), names);
    int clicks = 0;
    list.OnClick = hidden.OnClick = [&] { ++clicks; };
    for (const int i : {1, 2, 7, 30})
        list.SetSelected(i, true);
    // Entry 7 is both selected and current, so the exchange of texts and the removals below can
    // follow the two marks on one entry.
    list.SetListIndex(7);
    for (const int i : {1, 2, 7, 30})
        hidden.SetSelected(i, true);
    hidden.SetVisible(true);
    EXPECT_EQ(fixture->NativeSelection(hidden), fixture->NativeSelection(list))
        << "selected while hidden, shown as selected";
    hidden.SetVisible(false);
    // SetSelected and SetListIndex have run Click many times by now. The count starts again so
    // that the zero at the end speaks for SetList and RemoveItems alone.
    clicks = 0;

    // Two entries exchange their texts, as a move does.
    list.SetList(6, names[7]);
    // Still reads the old names, as the swap comes after both calls. Selection and current index
    // belong to the place and not to the text: entry 7 keeps them and now reads "p6.jpg".
    list.SetList(7, names[6]);
    std::swap(names[6], names[7]);
    EXPECT_EQ(fixture->NativeEntries(list), names);
    EXPECT_TRUE(list.Selected(7));
    EXPECT_FALSE(list.Selected(6));
    EXPECT_EQ(fixture->NativeSelection(list)[7], true) << "the entry keeps its selection";
    EXPECT_EQ(fixture->NativeCurrent(list), 7);
    EXPECT_EQ(list.ListIndex(), 7);

    // Makes one flag for each entry, set at from and at every step-th place after it:
    // removeEvery(40, 13, 0) marks 0, 13, 26 and 39.
    const auto removeEvery = [](int count, int step, int from) {
        std::vector<bool> flags(static_cast<std::size_t>(count), false);
        for (int i = from; i < count; i += step)
            flags[static_cast<std::size_t>(i)] = true;
        return flags;
    };
    // A few at a time, then more than half of them at once.
    const struct {
        const char* step;
        std::vector<bool> remove;
        int current;
    } removals[] = {
        {"four", removeEvery(40, 13, 0), 6},    // 0, 13, 26, 39 go: 7 moves to 6
        {"the half", removeEvery(36, 2, 1), 3}, // 1, 3, 5, ... go: 6 moves to 3
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.step);
        // The expected texts and selection are gathered before RemoveItems runs, because the flags
        // refer to the old places and the list's own selection is the source.
        std::vector<std::wstring> kept;
        std::vector<bool> keptSelection;
        for (std::size_t i = 0; i < r.remove.size(); ++i) {
            if (r.remove[i])
                continue;
            kept.push_back(names[i]);
            keptSelection.push_back(list.Selected(static_cast<int>(i)));
        }
        // The return value is the number of entries removed, 4 and then 18.
        EXPECT_EQ(list.RemoveItems(r.remove),
                  static_cast<int>(std::count(r.remove.begin(), r.remove.end(), true)));
        names = kept;
        EXPECT_EQ(fixture->NativeEntries(list), names);
        EXPECT_EQ(fixture->NativeSelection(list), keptSelection);
        for (int i = 0; i < list.ListCount(); ++i)
            EXPECT_EQ(list.Selected(i), keptSelection[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(list.ListIndex(), r.current);
        EXPECT_EQ(fixture->NativeCurrent(list), r.current);
    }
    EXPECT_EQ(list.SelCount(), 2) << "p1 and p6 are left of the four selected";
    // The list holds 18 entries by now, and a single flag fits no such list. The call removes
    // nothing rather than taking the first entry.
    EXPECT_EQ(list.RemoveItems({true}), 0) << "flags for another count are ignored";
    EXPECT_EQ(clicks, 0) << "changing and removing entries runs no Click";
    form.Unload();
}

// Texts whose collation has something to decide: case, width, kana, digits, blanks and the
// signs that a word sort weighs apart, paths, and sort keys padded as the list manager's are.
std::vector<std::wstring> CollationCases() {
    // Several texts differ in just one respect, such as "co-op" and "coop" or the full-width and
    // the plain "a". Sort keys built with other rules than the comparison would then disagree on
    // at least one pair.
    std::vector<std::wstring> texts = {
        L"a.jpg",           L"A.JPG",        L"b.jpg",      L"B2.jpg",  L"b10.jpg",
        L"写真.jpg",        L"あさひ.jpg",   L"アサヒ.jpg", L"ａ.jpg",  L"Ａ.jpg",
        L"co-op.bmp",       L"coop.bmp",     L"it's.bmp",   L"its.bmp", L" lead.bmp",
        L"lead.bmp",        L"10.bmp",       L"9.bmp",      L"",        L"C:\\写真\\a.bmp",
        L"C:\\写真\\A.bmp", L"D:\\x\\a.bmp", L"表.bmp",     L"夏.bmp",
    };
    // Each key is the file name padded with blanks to 500 characters, followed by the whole path:
    // "a.bmp" gets 495 blanks. The three names differ at most in case, so only the path far behind
    // the padding decides their order.
    for (const wchar_t* path : {L"C:\\r\\a.bmp", L"D:\\q\\a.bmp", L"C:\\p\\A.bmp"}) {
        std::wstring key = std::wstring(path).substr(std::wstring(path).rfind(L'\\') + 1);
        key.append(500 - key.size(), L' ');
        texts.push_back(key + path);
    }
    return texts;
}

TEST_F(UiControls, SortKeysCompareAsTheCollationDoes) {
    // Brings both results down to -1, 0 or 1: only the sign of the two comparisons has a meaning,
    // not their size.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const auto texts = CollationCases();
    // Goes through all 27 x 27 pairs, so each pair is compared in both orders and each text with
    // itself. Equal texts must give equal keys, and not just keys in some stable order.
    for (const auto& a : texts) {
        const auto keyA = app.SortKey(a);
        // Stops the test when no key could be made, as the comparison below dereferences both
        // keys.
        ASSERT_TRUE(keyA);
        for (const auto& b : texts) {
            const auto keyB = app.SortKey(b);
            ASSERT_TRUE(keyB);
            // The two texts only label the failing pair. They are cut at 40 characters because the
            // padded keys would fill the report with blanks.
            EXPECT_EQ(sign(keyA->compare(*keyB)), sign(app.Collate(a, b)))
                << std::string(a.begin(), a.end()).substr(0, 40) << " | "
                << std::string(b.begin(), b.end()).substr(0, 40);
        }
    }
}

// Past a few entries a sorted list orders a batch by the texts' sort keys instead of by
// comparing the texts: the places must be the ones the collation gives one by one.
TEST_F(UiControls, ABatchSortedByItsSortKeysLandsWhereAddingOneByOnePutsIt) {
    ui::Form form(app);
    ui::ListBox one(form, ui::ListStyle::Sorted);
    ui::ListBox many(form, ui::ListStyle::Sorted);
    form.Load();
    // Sorted, the three entries are "B.bmp", "m.jpg" and "x.jpg", whatever order they were added
    // in, so index 1 is the middle one. The batch has to move this mark.
    for (ui::ListBox* list : {&one, &many}) {
        for (const wchar_t* text : {L"m.jpg", L"B.bmp", L"x.jpg"})
            list->AddItem(text);
        list->SetListIndex(1); // m.jpg
    }
    auto batch = CollationCases();
    // Reversing puts texts that collate equal in the other order than they are listed. Since
    // equals keep the order they arrive in, a batch that sorted them by anything else would differ
    // from adding one by one.
    std::reverse(batch.begin(), batch.end());
    for (const auto& text : batch)
        one.AddItem(text);
    many.AddItems(batch);
    EXPECT_EQ(fixture->NativeEntries(many), fixture->NativeEntries(one));
    ASSERT_EQ(many.ListCount(), one.ListCount());
    for (int i = 0; i < many.ListCount(); ++i)
        EXPECT_EQ(many.List(i), one.List(i)) << i;
    // Compared by text and not by a fixed number, since the place depends on how many texts of the
    // batch sort before it.
    EXPECT_EQ(many.Text(), L"m.jpg") << "the current entry stays with its text";
    EXPECT_EQ(fixture->NativeCurrent(many), many.ListIndex());
    form.Unload();
}

TEST_F(UiControls, ASingleSelectionListTreatsItsCurrentEntryAsTheSelection) {
    ui::Form form(app);
    ui::ListBox list(form);
    form.Load();
    for (const wchar_t* name : {L"a", L"b", L"c"})
        list.AddItem(name);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    // In this style selecting an entry is the same as making it current, so SetSelected(2, true)
    // moves ListIndex and runs the first Click.
    list.SetSelected(2, true);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(fixture->NativeCurrent(list), 2);
    EXPECT_EQ(list.SelCount(), 1);
    // Entry 1 is not the selected one, so neither index nor Click is touched. Clearing entry 2
    // afterwards does take the selection away and makes the second and last Click.
    list.SetSelected(1, false);
    EXPECT_EQ(list.ListIndex(), 2) << "clearing another entry changes nothing";
    list.SetSelected(2, false);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(clicks, 2);
    form.Unload();
}

TEST_F(UiControls, DoubleClicksReachListsAndPictures) {
    ui::Form form(app);
    ui::ListBox list(form);
    ui::ImageBox image(form);
    // The two controls lie side by side, each 1500 twips wide, so that a double click on one
    // cannot hit the other.
    list.Move(0, 0, 1500, 1500);
    image.Move(1500, 0, 1500, 1500);
    form.Show();
    list.AddItem(L"a");
    std::vector<std::string> log;
    list.OnDblClick = [&] { log.push_back("list"); };
    image.OnDblClick = [&] { log.push_back("image"); };
    // The picture is clicked first and the list second. The log shows that each one reaches its
    // own handler, and once only.
    fixture->DoubleClick(image);
    fixture->DoubleClick(list);
    EXPECT_EQ(log, (std::vector<std::string>{"image", "list"}));
    form.Unload();
}

// ---- Text, labels and pictures

TEST_F(UiControls, ATextBoxTakesWhatIsTypedUpToItsLengthAndReportsTheFocus) {
    ui::Form form(app);
    // The 4 is the greatest number of characters the box accepts; the other box is given no limit.
    ui::TextBox time(form, 4, ui::TextAlign::Right);
    ui::TextBox command(form);
    time.Move(840, 900, 480, 270);
    command.Move(420, 1500, 5400, 270);
    form.Show();
    std::vector<std::string> log;
    // Logs the length of the text at the moment the focus arrives: "got 2" shows that the "60" set
    // from code is there before anything is typed.
    time.OnGotFocus = [&] { log.push_back("got " + std::to_string(time.Text().size())); };
    time.OnLostFocus = [&] { log.push_back("lost"); };

    time.SetText(L"60");
    EXPECT_EQ(fixture->NativeText(time), L"60");
    EXPECT_TRUE(log.empty()) << "setting the text runs nothing";
    fixture->Focus(time);
    // What is typed takes the place of the old text: "60" is gone, and of the six characters only
    // the first four are kept.
    fixture->Type(time, L"123456");
    EXPECT_EQ(time.Text(), L"1234") << "cut at four characters";
    // Giving the focus to another control is what makes the first one lose it; there is no
    // separate call for that.
    fixture->Focus(command);
    fixture->LetTimeRun(20);
    EXPECT_EQ(log, (std::vector<std::string>{"got 2", "lost"}));
    // The same call on a box without a limit keeps all 23 characters, and typing an empty text
    // leaves the box empty.
    fixture->Type(command, L"notepad.exe C:\\memo.txt");
    EXPECT_EQ(command.Text(), L"notepad.exe C:\\memo.txt");
    fixture->Type(command, L"");
    EXPECT_EQ(command.Text(), L"");
    form.Unload();
}

TEST_F(UiControls, AnAutoSizedLabelTakesTheSizeOfItsTextAndRunsClick) {
    ui::Form form(app);
    ui::Label label(form);
    label.Move(150, 3270, 3000, 500);
    label.SetCaption(L"0/0");
    form.Show();
    // Switched on only after the form is shown, so the size has to change at once and not just at
    // the next caption.
    label.SetAutoSize(true);
    const int shortWidth = label.Width();
    EXPECT_GT(shortWidth, 0);
    EXPECT_LT(shortWidth, 3000) << "no longer the designed width";
    EXPECT_GT(label.Height(), 0);
    // Width is measured in twips from the text. The native window must agree after conversion, or
    // the end of the text would be cut off.
    EXPECT_EQ(fixture->NativeBounds(label).Width, form.TwipsToPixels(shortWidth));
    label.SetCaption(L"1024/5000");
    EXPECT_GT(label.Width(), shortWidth) << "follows every new caption";
    EXPECT_EQ(fixture->NativeText(label), L"1024/5000");
    // 150 / 15 = 10: only the size follows the caption, while the left edge stays where Move put
    // it.
    EXPECT_EQ(fixture->NativeBounds(label).Left, 10);

    int clicks = 0;
    label.OnClick = [&] { ++clicks; };
    fixture->Click(label);
    fixture->LetTimeRun(20);
    EXPECT_EQ(clicks, 1);
    form.Unload();
}

// Two drawings of the same size with something on them, pixel for pixel; the failure names
// the columns in which they differ.
::testing::AssertionResult DrawnAlike(const UiFixture::Drawing& a, const UiFixture::Drawing& b) {
    // Settled first, because the loop below reads both drawings with one index and needs them to
    // be of equal length.
    if (a.Width != b.Width || a.Height != b.Height)
        return ::testing::AssertionFailure()
               << a.Width << " x " << a.Height << " against " << b.Width << " x " << b.Height;
    // Looks for two neighbouring pixels that differ. Finding none means that the whole drawing is
    // one colour, and two blank labels would otherwise pass as alike.
    if (std::adjacent_find(a.Pixels.begin(), a.Pixels.end(), std::not_equal_to<>()) ==
        a.Pixels.end())
        return ::testing::AssertionFailure() << "nothing drawn";
    // -1 means that no difference has been found yet. Column 0 is a valid place, so 0 could not
    // serve for that.
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        if (a.Pixels[i] != b.Pixels[i]) {
            // The pixels lie row after row, so the remainder is the column: in a drawing 50 wide,
            // pixel 120 is in column 20 of the third row.
            const int x = static_cast<int>(i) % a.Width;
            first = first < 0 ? x : std::min(first, x);
            last = std::max(last, x);
        }
    if (first < 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel columns " << first << " to " << last << " of " << a.Width << " differ";
}

// A longer caption must show whole at once: the label is one line that takes the new text's
// size before the text is drawn in it, and is painted whole, so nothing of the old text and no
// line wrapped out of sight stays on screen.
TEST_F(UiControls, AnAutoSizedLabelShowsALongerCaptionWholeAsAFreshLabelDoes) {
    ui::Form form(app);
    form.SetSize(6000, 3000);
    ui::Label plain(form);
    ui::Label link(form);
    ui::Label freshPlain(form);
    ui::Label freshLink(form);
    // The second pair is drawn in blue and underlined, and both of its labels are styled alike, so
    // a difference can come only from the change of caption.
    for (ui::Label* label : {&link, &freshLink}) {
        label->SetForeColour({0, 0, 255});
        label->SetUnderline(true);
    }
    // Each row pairs a label that changes its text on screen with one that gets the long text
    // straight away. The pairs hold references, so the loops act on the labels above and not on
    // copies.
    const struct {
        ui::Label& changed;
        ui::Label& fresh;
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {{plain, freshPlain, L"X=40 Y=30", L"X=1100 Y=300"},
                 {link, freshLink, L"表示 1/9", L"表示 1024/5000"}};
    int top = 150;
    for (const auto& c : cases) {
        // The size given to Move is 0 by 0, because with the automatic size on the caption decides
        // it. The rows are 600 twips apart and the fresh labels stand to the right at 3000.
        c.changed.SetAutoSize(true);
        c.changed.Move(150, top, 0, 0);
        c.changed.SetCaption(c.before);
        c.fresh.Move(3000, top, 0, 0);
        top += 600;
    }
    form.Show();
    fixture->LetTimeRun(50); // the short captions are on screen
    for (const auto& c : cases) {
        // The fresh label had no caption until now, so nothing older can be left on it. It also
        // gets its text before its automatic size, the other order than the changed label, and
        // both must end up the same.
        c.changed.SetCaption(c.after);
        c.fresh.SetCaption(c.after);
        c.fresh.SetAutoSize(true);
    }
    // Gives the labels time to paint their new captions before the drawings are taken.
    fixture->LetTimeRun(50);
    for (const auto& c : cases) {
        EXPECT_EQ(fixture->NativeText(c.changed), c.after);
        EXPECT_EQ(fixture->NativeBounds(c.changed).Width, fixture->NativeBounds(c.fresh).Width);
        EXPECT_TRUE(DrawnAlike(fixture->Drawn(c.changed), fixture->Drawn(c.fresh))) << c.after;
    }
    form.Unload();
}

TEST_F(UiControls, APictureBoxTakesItsPicturesSizeAndAnImageBoxKeepsItsOwn) {
    ui::Form form(app);
    // The second argument makes the box take the size of its picture; the image box next to it has
    // no such setting and keeps the size from Move.
    ui::PictureBox natural(form, true);
    ui::ImageBox stretched(form);
    natural.Move(3330, 60, 300, 300);
    stretched.Move(90, 180, 3060, 3060);
    form.Load();
    const auto picture = std::make_shared<const Image>(Image::Filled(40, 30, {200, 0, 0}));
    natural.SetPicture(picture);
    stretched.SetPicture(picture);
    // 3330 / 15 = 222 and 60 / 15 = 4 are the place from Move, which is kept. The size is the
    // picture's 40 by 30 with one pixel added on every side, and the 300 by 300 twips given to
    // Move no longer count.
    EXPECT_EQ(fixture->NativeBounds(natural), (ui::PixelRect{222, 4, 42, 32}))
        << "the picture and its one-pixel line";
    EXPECT_EQ(natural.Width(), 42 * 15);
    // 204 pixels are the 3060 twips it was given, whatever the picture measures.
    EXPECT_EQ(fixture->NativeBounds(stretched), (ui::PixelRect{6, 12, 204, 204}));
    EXPECT_TRUE(stretched.HasPicture());
    // Both boxes hold the same picture. Clearing one must not take it from the other, and the
    // comparison afterwards is of pointers.
    stretched.Clear();
    EXPECT_FALSE(stretched.HasPicture());
    EXPECT_EQ(natural.Picture(), picture) << "shared, not copied";
    form.Unload();
}

TEST_F(UiControls, AControlShowsWhileItAndItsFramesAreVisible) {
    ui::Form form(app);
    ui::Frame frame(form);
    ui::Button button(frame);
    ui::ListBox hidden(form);
    // The form is loaded but never shown, so NativeVisible here speaks of a control and the frames
    // around it and not of the form.
    form.Load();
    hidden.SetVisible(false);
    EXPECT_TRUE(fixture->NativeVisible(button));
    EXPECT_FALSE(fixture->NativeVisible(hidden));
    // Hiding the frame hides the button without changing the button's own setting. That is why
    // showing the frame again brings it back with no further call.
    frame.SetVisible(false);
    EXPECT_FALSE(fixture->NativeVisible(button));
    EXPECT_TRUE(button.Visible()) << "its own setting stays";
    frame.SetVisible(true);
    EXPECT_TRUE(fixture->NativeVisible(button));
    button.SetEnabled(false);
    EXPECT_FALSE(fixture->NativeEnabled(button));
    form.Unload();
}

// ---- Drops and pointers

TEST_F(UiControls, DroppedFilesReachTheFormOrControlThatAcceptsThemInTheSourcesOrder) {
    ui::Form form(app, ui::FormStyle::Single);
    ui::Frame frame(form);
    ui::ListBox list(frame);
    ui::ListBox sortOrders(frame);
    ui::Button plain(form);
    form.Load();
    std::vector<std::string> log;
    std::vector<std::wstring> got;
    form.OnDrop = [&](const std::vector<std::wstring>& paths) {
        log.push_back("form");
        got = paths;
    };
    list.OnDrop = [&](const std::vector<std::wstring>& paths) {
        log.push_back("list");
        got = paths;
    };
    form.AcceptDrops();
    list.AcceptDrops();
    // It has no OnDrop handler. The drop is still accepted, so the files do not fall through to
    // the form behind it: DropFiles returns true and the log gains no entry.
    sortOrders.AcceptDrops(); // takes drops and does nothing with them

    const std::vector<std::wstring> paths = {L"C:\\写真\\c.jpg", L"C:\\写真\\a.BMP",
                                             L"C:\\写真\\b.gif"};
    // The list lies in a frame on a form that takes drops as well. The innermost one that accepts
    // gets the files, and they arrive in the order of the source, unsorted.
    EXPECT_TRUE(fixture->DropFiles(list, paths));
    EXPECT_EQ(got, paths);
    EXPECT_TRUE(fixture->DropFiles(form, {L"D:\\x.jpg"}));
    EXPECT_EQ(got, (std::vector<std::wstring>{L"D:\\x.jpg"}));
    EXPECT_TRUE(fixture->DropFiles(sortOrders, paths));
    EXPECT_FALSE(fixture->DropFiles(plain, paths)) << "it never asked for drops";
    EXPECT_EQ(log, (std::vector<std::string>{"list", "form"}));

    form.Unload();
    // The list had accepted drops until now. The unload ends this for all controls of the form, so
    // neither handler runs and the log keeps its two entries.
    EXPECT_FALSE(fixture->DropFiles(list, paths)) << "an unloaded form takes no drops";
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiControls, TheWaitPointerCoversEveryControlWhileAnyScopeLives) {
    ui::Form form(app);
    ui::Label link(form);
    ui::Button button(form);
    link.Move(600, 600, 3000, 240);
    link.SetCaption(L"http://www.example.jp/");
    link.SetPointer(ui::MousePointer::UpArrow);
    button.Move(600, 1200, 1500, 375);
    form.Show();
    using Pointer = UiFixture::Pointer;
    // The starting point: the link has a pointer of its own and the button the ordinary one. Both
    // must come back exactly so after the wait.
    EXPECT_EQ(fixture->PointerOver(link), Pointer::UpArrow);
    EXPECT_EQ(fixture->PointerOver(button), Pointer::Arrow);
    {
        ui::WaitPointer outer(app);
        {
            // The scopes are nested, and the inner one ends first. Its end must not give the
            // pointers back while the outer one is alive, so one on-off flag would not be enough.
            ui::WaitPointer inner(app);
            EXPECT_EQ(fixture->PointerOver(button), Pointer::Wait);
        }
        EXPECT_TRUE(app.Waiting()) << "the outer scope still lives";
        // The link's own pointer gives way too while a scope lives, and it is back as soon as the
        // last one ends.
        EXPECT_EQ(fixture->PointerOver(link), Pointer::Wait);
    }
    EXPECT_FALSE(app.Waiting());
    EXPECT_EQ(fixture->PointerOver(link), Pointer::UpArrow);
    EXPECT_EQ(fixture->PointerOver(button), Pointer::Arrow);
    form.Unload();
}

TEST_F(UiControls, AButtonRunsClickOncePerPressAndNothingOnceItsFormIsUnloading) {
    ui::Form form(app);
    ui::Button button(form);
    button.Move(90, 180, 1500, 375);
    button.SetCaption(L"閉じる");
    form.Show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    fixture->Click(button);
    // Time for a second report of the same press to arrive; the count must still be 1 after it.
    fixture->LetTimeRun(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fixture->NativeText(button), L"閉じる");
    // The click comes while the unload is running and the button still exists. The handler is set
    // as before, yet clicks stays at 1, because the form takes no user events from this point on.
    form.OnUnload = [&] { fixture->Click(button); };
    form.Unload();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace varonel::testing
