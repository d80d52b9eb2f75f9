// Facts of the Win32 forms backend that only real windows show: the tray record the shell
// gets, the window the form lives in, a session end that another program cancels, the font,
// colours, borders and icons of the windows, the input box, refused drops and what a drop
// leaves of the medium it read.
#include "platform/win32/ui/Win32Ui.h"

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/ui/Win32Drop.h"
#include "win32/FileDropData.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace varonel::testing {
namespace {

// The members build on each other in the order they stand, so they are destroyed in reverse: tray
// and form go before the application, the backend and COM.
struct TrayWindow {
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application app{backend};
    ui::Form form{app};
    ui::TrayIcon tray{form};

    ~TrayWindow() {
        form.Unload();
        // The messages are thrown away, not dispatched. Whatever the test left in this thread's
        // queue would otherwise reach the message loop of a later test.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST(Win32Tray, TheShellGetsTheFirstVersionAnsiRecordWithTheTipInCodePage932) {
    TrayWindow w;
    w.form.Load();
    ASSERT_TRUE(w.tray.Add(L"Varonel（右クリックでメニューを表示）"));
    const NOTIFYICONDATAA& record = win32::TrayRecordOf(w.tray);
    EXPECT_EQ(record.cbSize, NOTIFYICONDATAA_V1_SIZE);
    // The second check spells the size out: the record stops after 64 bytes of tip, so the later
    // fields of the structure are not counted.
    EXPECT_EQ(record.cbSize, offsetof(NOTIFYICONDATAA, szTip) + 64) << "ends with the short tip";
    EXPECT_EQ(record.hWnd, win32::HandleOf(w.form));
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_EQ(record.uCallbackMessage, 512u);
    EXPECT_NE(record.hIcon, nullptr);
    // Seven ASCII letters and fifteen double-byte characters make 7 + 30 = 37 bytes. The
    // comparison includes the NUL, so it also shows that the tip is terminated.
    const char expected[] = "Varonel\x81\x69\x89\x45\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5"
                            "\x83\x81\x83\x6A\x83\x85\x81\x5B\x82\xF0\x95\x5C\x8E\xA6\x81\x6A";
    ASSERT_EQ(sizeof expected, 38u) << "37 bytes and the NUL";
    EXPECT_EQ(std::memcmp(record.szTip, expected, sizeof expected), 0);
    EXPECT_TRUE(w.tray.Remove());
}

TEST(Win32Tray, TheTipKeepsTheLongestStartThatTheCodePageHoldsIn63Bytes) {
    // The tip field has 64 bytes and one is for the NUL, which leaves 63. With 61 letters the two
    // bytes of 表 just fit, since 61 + 2 = 63; with 62 the whole character is dropped, never half
    // of it. The é has no place in the code page, so that tip ends at "caf" without a similar
    // letter put in.
    const struct {
        std::wstring tip;
        std::string bytes;
    } cases[] = {
        {L"Varonel", "Varonel"},
        {std::wstring(70, L'a'), std::string(63, 'a')},
        // 62 bytes, then a double-byte character that would need bytes 63 and 64.
        {std::wstring(62, L'a') + L"表", std::string(62, 'a')},
        {std::wstring(61, L'a') + L"表", std::string(61, 'a') + "\x95\x5C"},
        {L"Varonel café", "Varonel caf"},
        {L"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::TrayTipBytes(c.tip), c.bytes);
}

TEST(Win32Form, AFormIsAHiddenTopLevelWindow) {
    // Only top-level windows hear of the session ending and of a new notification area.
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application app{backend};
    ui::Form form{app};
    form.Load();
    const HWND window = win32::HandleOf(form);
    ASSERT_TRUE(::IsWindow(window));
    // A top-level window has the desktop as its parent. A child window or a message-only window
    // would show another one here.
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), ::GetDesktopWindow());
    EXPECT_FALSE(::IsWindowVisible(window));
    form.Show();
    EXPECT_TRUE(::IsWindowVisible(window));
    form.Unload();
    // The handle was saved before the unload, so this asks about the very window that was shown.
    EXPECT_FALSE(::IsWindow(window));
}

TEST(Win32Form, ASessionEndThatIsCancelledUnloadsNothing) {
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application app{backend};
    ui::Form form{app};
    int unloads = 0;
    form.OnUnload = [&] { ++unloads; };
    form.Load();
    const HWND window = win32::HandleOf(form);
    // SendMessageW calls the window procedure directly on this thread, so the answer is there at
    // once and no message loop is needed.
    EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE) << "never holds it up";
    ::SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    // Windows first asks with WM_QUERYENDSESSION and then tells the outcome with WM_ENDSESSION.
    // FALSE in the latter means that the session goes on, so a form that unloaded at the question
    // would be lost although nobody logged off.
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(unloads, 0);
    form.Unload();
    EXPECT_EQ(unloads, 1);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Handles what is waiting and returns as soon as the queue is empty; it never blocks. A WM_QUIT
// found here is used up and ends nothing.
void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// A test declares this first and its forms after it, so the forms are destroyed before it. The
// destructor then handles what they left in the queue while the backend and COM still exist.
struct Forms {
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application app{backend};

    ~Forms() { Pump(); }
};

// A control without a font of its own answers WM_GETFONT with null. GetObjectW then fills nothing
// in, and the zeroed record with its empty face name fails the comparisons of the caller.
LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font;
}

TEST(Win32Controls, EveryControlUsesThe9PointJapaneseGothicFontAtTheWindowsDpi) {
    Forms f;
    ui::Form form(f.app, ui::FormStyle::Single);
    ui::Frame frame(form);
    ui::Label label(frame);
    ui::Button button(frame);
    ui::OptionButton option(form, ui::OptionLook::PushButton);
    ui::CheckBox check(form);
    ui::TextBox text(form);
    ui::ComboBox combo(form);
    ui::ListBox list(form, ui::ListStyle::Extended);
    form.Load();
    EXPECT_EQ(form.Dpi(), static_cast<int>(::GetDpiForWindow(win32::HandleOf(form))));
    // This stops the test, because the height expected below holds only at 96 DPI.
    ASSERT_EQ(form.Dpi(), 96) << "what Wine reports";
    for (ui::Control* control : std::initializer_list<ui::Control*>{
             &frame, &label, &button, &option, &check, &text, &combo, &list}) {
        const LOGFONTW font = FontOf(win32::HandleOf(*control));
        EXPECT_STREQ(font.lfFaceName, L"ＭＳ ゴシック");
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
        // A point is 1/72 inch, so 9 * 96 / 72 = 12 pixels. The minus sign makes it the height of
        // the characters, not of the whole line cell.
        EXPECT_EQ(font.lfHeight, -12) << "9 points at 96 DPI";
        EXPECT_FALSE(font.lfUnderline);
    }
    // The label already has its window here, so the change must reach the font in use; FontOf
    // therefore asks the window again.
    label.SetUnderline(true);
    EXPECT_TRUE(FontOf(win32::HandleOf(label)).lfUnderline);
    form.Unload();
}

TEST(Win32Controls, ALabelPaintsItsTextInItsOwnColour) {
    Forms f;
    ui::Form form(f.app, ui::FormStyle::Dialog);
    ui::Label url(form);
    ui::Label plain(form);
    form.Load();
    url.SetForeColour({0, 0, 255});
    // No painting is needed: a memory device context is handed to the form as a label would hand
    // over its own, and the text colour set in it is read back.
    const win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
    // The marker colour is set before each question. Without it, the blue from the first label
    // would still be in the device context when the plain label is asked.
    const auto colourFor = [&](ui::Label& label) {
        ::SetTextColor(dc.Get(), RGB(1, 2, 3));
        ::SendMessageW(win32::HandleOf(form), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.Get()),
                       reinterpret_cast<LPARAM>(win32::HandleOf(label)));
        return ::GetTextColor(dc.Get());
    };
    EXPECT_EQ(colourFor(url), RGB(0, 0, 255));
    EXPECT_NE(colourFor(plain), RGB(0, 0, 255));
    form.Unload();
}

// Only the part to be painted again goes to the device: each pixel of that part must still be
// its own picture pixel, and the rest stays as it was painted before. Pixels still to come are
// taken when the box is first painted, not before: the window is made and shown meanwhile.
TEST(Win32Controls, APictureBoxPaintsEachPartOfItsPictureInItsPlace) {
    for (const bool coming : {false, true}) {
        SCOPED_TRACE(coming ? "coming" : "given");
        Forms f;
        ui::Form form(f.app, ui::FormStyle::Dialog);
        ui::PictureBox picture(form);
        form.Load();
        Image gradient(64, 48);
        // No two pixels share a colour, so a shifted or wrongly placed part shows up: (10, 20) is
        // {40, 96, 100}. The largest values, 63 * 4 = 252 and 47 * 5 = 235, still fit in a byte.
        const auto colourAt = [](int x, int y) {
            return Rgb{static_cast<std::uint8_t>(x * 4), 96, static_cast<std::uint8_t>(y * 5)};
        };
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                gradient.SetPixel(x, y, colourAt(x, y));
        auto shared = std::make_shared<const Image>(std::move(gradient));
        int taken = 0;
        if (coming)
            picture.SetPicture(shared->Size(), [&] {
                ++taken;
                return shared;
            });
        else
            picture.SetPicture(shared);
        // Setting the picture alone must not call the supplier.
        EXPECT_EQ(taken, 0);
        RECT client{};
        ::GetClientRect(win32::HandleOf(picture), &client);
        EXPECT_EQ(client.right, 64); // the size is there before the pixels
        EXPECT_EQ(client.bottom, 48);
        form.Show();
        Pump();
        const HWND box = win32::HandleOf(picture);
        ::UpdateWindow(box);
        // The right and bottom edges are exclusive, so the band covers x 10 to 40 and y 20 to 30.
        // It is invalidated after a full paint, without erasing, so that the second paint has only
        // this part to draw.
        const RECT band{10, 20, 41, 31};
        ::InvalidateRect(box, &band, FALSE);
        ::UpdateWindow(box);
        // The box has been painted twice by now, yet the supplier ran once: the pixels are kept
        // after the first paint.
        EXPECT_EQ(taken, coming ? 1 : 0);
        const HDC dc = ::GetDC(box);
        // Two opposite corners of the picture, the four corners and the middle of the band, and a
        // point outside the band that must have survived the second paint.
        const struct {
            int x, y;
        } points[] = {{0, 0}, {63, 47}, {10, 20}, {40, 30}, {25, 25}, {40, 20}, {10, 30}, {5, 40}};
        for (const auto& p : points) {
            const Rgb c = colourAt(p.x, p.y);
            EXPECT_EQ(::GetPixel(dc, p.x, p.y), RGB(c.R, c.G, c.B)) << p.x << "," << p.y;
        }
        ::ReleaseDC(box, dc);
        form.Unload();
    }
}

TEST(Win32Forms, EachStyleHasItsBorderButtonsAndTaskbarPresenceAndTheProgramsIcons) {
    Forms f;
    const struct {
        ui::FormStyle style;
        DWORD has;
        DWORD hasNot;
        bool ownedByParking; // owned windows have no taskbar button
        bool tool;
    } cases[] = {
        {ui::FormStyle::Single, WS_MINIMIZEBOX | WS_CAPTION, WS_MAXIMIZEBOX | WS_THICKFRAME, false,
         false},
        {ui::FormStyle::Dialog, WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, true, false},
        {ui::FormStyle::Sizable, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, 0, false, false},
        {ui::FormStyle::Hidden, WS_CAPTION, WS_MINIMIZEBOX | WS_THICKFRAME, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ui::Form form(f.app, c.style);
        form.Load();
        const HWND window = win32::HandleOf(form);
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
        const auto extended = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
        // Compared with the whole mask, because a test for non-zero would pass when only one of
        // the flags is set. WS_CAPTION itself consists of two bits.
        EXPECT_EQ(style & c.has, c.has);
        EXPECT_EQ(style & c.hasNot, 0u);
        EXPECT_EQ((extended & WS_EX_TOOLWINDOW) != 0, c.tool);
        EXPECT_EQ(::GetWindow(window, GW_OWNER) != nullptr, c.ownedByParking);
        EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        form.Unload();
    }
}

TEST(Win32Forms, AModalFormIsOwnedByTheLatestVisibleForm) {
    Forms f;
    ui::Form main(f.app, ui::FormStyle::Single);
    // Loaded after the main form is shown, so choosing simply the latest loaded form would give
    // this one as the owner.
    ui::Form tray(f.app); // hidden: never an owner
    main.Show();
    tray.Load();
    ui::Form dialog(f.app, ui::FormStyle::Dialog);
    HWND owner = nullptr;
    // Posted, not sent: the close request waits in the queue until the modal loop runs. Without it
    // ShowModal would not return, as nobody is there to close the dialog.
    dialog.OnLoad = [&] { ::PostMessageW(win32::HandleOf(dialog), WM_CLOSE, 0, 0); };
    // The owner is read while the dialog is closing, since its window must still exist for the
    // question.
    dialog.OnQueryUnload = [&](ui::UnloadReason) {
        owner = ::GetWindow(win32::HandleOf(dialog), GW_OWNER);
    };
    dialog.ShowModal();
    EXPECT_EQ(owner, win32::HandleOf(main));
    // Once the modal form has closed, the other forms must take input again, the hidden one
    // included.
    EXPECT_TRUE(::IsWindowEnabled(win32::HandleOf(tray)));
    main.Unload();
    tray.Unload();
}

TEST(Win32Forms, ADpiChangeTakesTheSuggestedBoundsAndRunsResize) {
    Forms f;
    ui::Form form(f.app, ui::FormStyle::Sizable);
    ui::Button button(form);
    // Positions and sizes are in twips, 1440 to the inch. At 96 DPI the button starts at 150 * 96
    // / 1440 = 10 pixels and is 1500 * 96 / 1440 = 100 pixels wide.
    button.Move(150, 150, 1500, 375);
    int resizes = 0;
    form.OnResize = [&] { ++resizes; };
    form.Show();
    const HWND window = win32::HandleOf(form);
    // WM_DPICHANGED carries the new DPI and a window rectangle suggested for it, in screen pixels.
    // This one is 910 - 10 = 900 wide and 720 - 20 = 700 high, which the window must take over
    // exactly.
    RECT suggested{10, 20, 910, 720};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    ::GetWindowRect(window, &now);
    EXPECT_EQ(now.left, 10);
    EXPECT_EQ(now.top, 20);
    EXPECT_EQ(now.right - now.left, 900);
    EXPECT_EQ(now.bottom - now.top, 700);
    EXPECT_EQ(resizes, 2) << "the first show, then the new size";
    // Wine keeps the window at 96 DPI, so the button is placed as before, at 96 DPI.
    RECT placed{};
    ::GetWindowRect(win32::HandleOf(button), &placed);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, form.TwipsToPixels(150));
    EXPECT_EQ(placed.right - placed.left, form.TwipsToPixels(1500));
    form.Unload();
}

TEST(Win32Drops, DataWithoutAFileListIsRefusedWhileDragged) {
    Forms f;
    ui::Form form(f.app, ui::FormStyle::Single);
    int drops = 0;
    form.OnDrop = [&](const std::vector<std::wstring>&) { ++drops; };
    form.Load();
    form.AcceptDrops();
    // The test calls the target's methods itself, as OLE would during a drag, so neither a mouse
    // nor a second program is needed.
    IDropTarget* target = win32::DropTargetOf(form);
    ASSERT_NE(target, nullptr);
    // OLE allows one target for each window, so a second registration fails with this code and
    // thereby proves the first.
    EXPECT_EQ(::RegisterDragDrop(win32::HandleOf(form), target), DRAGDROP_E_ALREADYREGISTERED)
        << "the window is registered with OLE";
    FileDropData text = FileDropData::TextOnly();
    // The effect goes in as what the source allows and comes out as the target's answer. Starting
    // from copy shows that the target itself wrote the refusal; the same is done again before the
    // drop.
    DWORD effect = DROPEFFECT_COPY;
    target->DragEnter(&text, MK_LBUTTON, {0, 0}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = DROPEFFECT_COPY;
    target->Drop(&text, 0, {0, 0}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(drops, 0);
    const HWND window = win32::HandleOf(form);
    form.Unload();
    EXPECT_FALSE(::IsWindow(window));
}

TEST(Win32Drops, TheFileListIsReadUnlockedAndItsMediumGivenBackOnce) {
    // 表 ends in the byte of a backslash in code page 932.
    const std::vector<std::wstring> paths{L"C:\\写真\\表.jpg", L"b.bmp", L"C:\\表\\c.BMP"};
    struct {
        const char* list;
        FileDropData data;
        std::vector<std::wstring> read;
    } cases[] = {{"UTF-16", FileDropData(paths), paths},
                 {"code page 932", FileDropData::InCodePage(paths), paths},
                 {"empty", FileDropData({}), {}}};
    for (auto& c : cases) {
        // A new keeper for each case, so the counts below concern a single read.
        MediumKeeper keeper;
        c.data.KeepMediaIn(keeper);
        EXPECT_EQ(win32::DroppedFiles(&c.data), c.read) << c.list;
        // This stops the test when nothing was kept, because the first element is used below.
        ASSERT_EQ(keeper.Kept().size(), 1u);
        EXPECT_EQ(keeper.Outstanding(), 0);
        // GlobalFlags needs a handle that still exists, which is why the keeper holds on to the
        // memory instead of letting it be freed. The masked bits are the number of locks.
        EXPECT_EQ(::GlobalFlags(keeper.Kept()[0]) & GMEM_LOCKCOUNT, 0u) << "no lock left on it";
    }
}

TEST(Win32ProgramIcon, IsDrawnOnTheWindowColour) {
    Forms f;
    const auto icon = f.app.ProgramIcon(32);
    ASSERT_EQ(icon->Width(), 32);
    ASSERT_EQ(icon->Height(), 32);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // The colour is asked of the system, so the test does not depend on the colour scheme.
    // Transparent parts of the icon must come out in exactly this colour.
    const Rgb background{GetRValue(window), GetGValue(window), GetBValue(window)};
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            drawn += icon->Pixel(x, y) == background ? 0 : 1;
    // The square has 32 * 32 = 1024 pixels; an icon that failed to draw would leave the count at
    // 0.
    EXPECT_GT(drawn, 100) << "the icon covers much of the square";
}

// The dialog runs its own loop; a thread timer of this thread acts as the user inside it.
struct InputUser {
    static inline std::wstring prompt;
    static inline std::wstring initial;
    static inline std::wstring typed;
    static inline bool cancel = false;

    static void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD) noexcept {
        // #32770 is the window class that Windows gives its dialogs. When the dialog is not up
        // yet, the timer stays alive and the next tick looks again.
        const HWND dialog = ::FindWindowW(L"#32770", L"Varonel");
        if (!dialog)
            return;
        ::KillTimer(nullptr, id);
        wchar_t text[256] = {};
        ::GetDlgItemTextW(dialog, 100, text, 256);
        prompt = text;
        ::GetDlgItemTextW(dialog, 101, text, 256);
        // Both texts are read before the field is overwritten and the dialog closed; afterwards
        // the initial text would be gone.
        initial = text;
        ::SetDlgItemTextW(dialog, 101, typed.c_str());
        ::SendMessageW(dialog, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
    }
};

TEST(Win32Dialogs, TheInputBoxGivesTheConfirmedTextOrNothingWhenCancelled) {
    win32::Win32Dialogs dialogs;
    // An empty text that was confirmed is a result, an empty string; only cancelling gives no
    // value. The last case types a text first, to show that cancelling discards it.
    const struct {
        std::wstring typed;
        bool cancel;
        std::optional<std::wstring> result;
    } cases[] = {
        {L"旅行", false, L"旅行"},
        {L"", false, L""},
        {L"旅行", true, std::nullopt},
    };
    for (const auto& c : cases) {
        InputUser::typed = c.typed;
        InputUser::cancel = c.cancel;
        ::SetTimer(nullptr, 0, 50, &InputUser::Act);
        // This call returns only when the dialog closes, so the answers and the timer must be set
        // before it. The dialog's own loop dispatches the ticks that run InputUser::Act.
        const auto result = dialogs.Input(L"リストファイル名を入力して下さい。", L"既定");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(InputUser::prompt, L"リストファイル名を入力して下さい。");
        EXPECT_EQ(InputUser::initial, L"既定");
    }
}

// A form with one control of each kind. With VARONEL_SHOWCASE_SECONDS set it stays on screen
// that long, for a screenshot of the X display.
TEST(Win32Showcase, AFormWithEveryKindOfControlShowsThemAll) {
    Forms f;
    ui::Form form(f.app, ui::FormStyle::Single);
    ui::Frame frame(form);
    ui::Label label(frame);
    ui::Label url(frame);
    ui::Button button(frame);
    ui::Button small(frame);
    ui::OptionButton push1(form, ui::OptionLook::PushButton);
    ui::OptionButton push2(form, ui::OptionLook::PushButton);
    ui::OptionButton round(frame);
    ui::CheckBox check(frame);
    ui::TextBox text(frame, 4, ui::TextAlign::Right);
    ui::ComboBox combo(form);
    ui::ListBox list(form, ui::ListStyle::Extended);
    ui::ImageBox image(form);
    ui::PictureBox picture(form, true);
    form.SetCaption(L"Varonel 部品見本");
    form.SetClientSize(7200, 4800);
    frame.Move(90, 0, 3600, 2700);
    label.Move(90, 180, 0, 0);
    label.SetCaption(L"切替時間");
    label.SetAutoSize(true);
    url.Move(90, 450, 0, 0);
    url.SetCaption(L"http://www.example.jp/");
    url.SetForeColour({0, 0, 255});
    url.SetUnderline(true);
    url.SetPointer(ui::MousePointer::UpArrow);
    url.SetAutoSize(true);
    text.Move(1200, 150, 480, 270);
    text.SetText(L"60");
    button.Move(90, 800, 1500, 375);
    button.SetCaption(L"壁紙決定");
    small.Move(1800, 800, 300, 300);
    round.Move(90, 1300, 3300, 240);
    round.SetCaption(L"起動時に常駐する");
    check.Move(90, 1650, 3300, 240);
    check.SetCaption(L"壁紙の変更は行わない");
    // The two push buttons touch: the first ends at 90 + 1500 = 1590, where the second begins. The
    // list above them ends at 2820 + 1380 = 4200, so it stays clear of their top at 4300.
    push1.Move(90, 4300, 1500, 375);
    push1.SetCaption(L"ファイル");
    push2.Move(1590, 4300, 1500, 375);
    push2.SetCaption(L"パス");
    combo.Move(3840, 90, 3200, 300);
    for (const wchar_t* type : {L"通常表示", L"並べて表示", L"拡大表示"})
        combo.AddItem(type);
    list.Move(90, 2820, 3600, 1380);
    for (const wchar_t* name : {L"sunset.jpg", L"海.bmp", L"山.JPG", L"river.bmp"})
        list.AddItem(name);
    image.Move(3840, 600, 1800, 1800);
    picture.Move(5800, 600, 0, 0);
    Image gradient(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.SetPixel(
                x, y, {static_cast<std::uint8_t>(x * 4), 96, static_cast<std::uint8_t>(y * 5)});
    // Both picture controls share this one image, which is const, so neither can change what the
    // other shows.
    const auto shared = std::make_shared<const Image>(std::move(gradient));
    image.SetPicture(shared);
    picture.SetPicture(shared);
    form.Show();
    combo.SetListIndex(1);
    push1.SetValue(true);
    check.SetValue(true);
    // Two entries are selected at once, the second and the third, which takes a list of the
    // extended style.
    list.SetSelected(1, true);
    list.SetSelected(2, true);
    form.CenterOnScreen();
    Pump();

    const HWND window = win32::HandleOf(form);
    EXPECT_TRUE(::IsWindowVisible(window));
    // IsWindowVisible is true only if the parents are visible too, so the controls inside the
    // frame also vouch for the frame.
    for (ui::Control* control : std::initializer_list<ui::Control*>{
             &frame, &label, &url, &button, &small, &push1, &push2, &round, &check, &text, &combo,
             &list, &image, &picture})
        EXPECT_TRUE(::IsWindowVisible(win32::HandleOf(*control)));
    // Without the variable the test goes straight on. A value that is no number counts as 0
    // seconds, and the loop ends at once.
    if (const char* seconds = std::getenv("VARONEL_SHOWCASE_SECONDS")) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(seconds));
        while (std::chrono::steady_clock::now() < end) {
            // The window keeps painting and answering while it waits, and the short sleep keeps
            // the loop from using a whole processor core.
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    form.Unload();
}

} // namespace
} // namespace varonel::testing
