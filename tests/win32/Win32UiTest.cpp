// Facts of the Win32 forms backend that only real windows show: the tray record the shell
// gets, the window the form lives in, and a session end that another program cancels.
#include "platform/win32/ui/Win32Ui.h"

#include <cstring>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

struct TrayWindow {
    win32::Win32Backend backend;
    ui::Application app{backend};
    ui::Form form{app};
    ui::TrayIcon tray{form};

    ~TrayWindow() {
        form.Unload();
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
    EXPECT_EQ(record.cbSize, offsetof(NOTIFYICONDATAA, szTip) + 64) << "ends with the short tip";
    EXPECT_EQ(record.hWnd, win32::HandleOf(w.form));
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, 7u);
    EXPECT_EQ(record.uCallbackMessage, 512u);
    EXPECT_NE(record.hIcon, nullptr);
    const char expected[] = "Varonel\x81\x69\x89\x45\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5"
                            "\x83\x81\x83\x6A\x83\x85\x81\x5B\x82\xF0\x95\x5C\x8E\xA6\x81\x6A";
    ASSERT_EQ(sizeof expected, 38u) << "37 bytes and the NUL";
    EXPECT_EQ(std::memcmp(record.szTip, expected, sizeof expected), 0);
    EXPECT_TRUE(w.tray.Remove());
}

TEST(Win32Tray, TheTipKeepsTheLongestStartThatTheCodePageHoldsIn63Bytes) {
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
    win32::Win32Backend backend;
    ui::Application app{backend};
    ui::Form form{app};
    form.Load();
    const HWND window = win32::HandleOf(form);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), ::GetDesktopWindow());
    EXPECT_FALSE(::IsWindowVisible(window));
    form.Show();
    EXPECT_TRUE(::IsWindowVisible(window));
    form.Unload();
    EXPECT_FALSE(::IsWindow(window));
}

TEST(Win32Form, ASessionEndThatIsCancelledUnloadsNothing) {
    win32::Win32Backend backend;
    ui::Application app{backend};
    ui::Form form{app};
    int unloads = 0;
    form.OnUnload = [&] { ++unloads; };
    form.Load();
    const HWND window = win32::HandleOf(form);
    EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE) << "never holds it up";
    ::SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(unloads, 0);
    form.Unload();
    EXPECT_EQ(unloads, 1);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace
} // namespace varonel::testing
