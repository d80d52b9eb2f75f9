// The settings window on real controls: its border, its place on the screen and every control
// where the design puts it.
#include "contract/PlatformFixture.h"
#include "platform/win32/ui/Win32Ui.h"
#include "win32/LayoutCheck.h"
#include "windows/frmSet.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

namespace varonel::testing {
namespace {

// Opens the settings form on real windows twice and asks Windows itself, not the form's own
// properties, what stands there. Each test builds the COM apartment, the backend, the application
// and the App in that order, since each takes an earlier one by reference, and the form last, so
// it is destroyed first. The first test checks style, position, layout and enabled state, the
// second the entries of two combo boxes. Both choose option 0 before unloading.
TEST(Win32SettingsWindow, IsAFixedDialogWithEveryControlWhereTheDesignPutsIt) {
    const auto fixture = MakePlatformFixture();
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application forms{backend};
    App app{fixture->Services(), forms};
    app.State.IniPath = fixture->Folder() + L"Varonel.Ini";
    // Set before the form is built: the checks below of option 2 and of the enabled selectors
    // depend on this value.
    app.State.StartUpMode = 2;
    frmSet w(app, {L"a.lst", L"b.lst"});
    w.Form.Show();

    const HWND window = win32::HandleOf(w.Form);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_EQ(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0)
        << "not in the taskbar";
    const int dpi = w.Form.Dpi();
    RECT client{}, outer{};
    ::GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height. A twip is
    // 1/1440 inch: at 96 dpi 6180 twips make 412 pixels and 5055 make 337.
    EXPECT_EQ(client.right, ui::TwipsToPixels(6180, dpi));
    EXPECT_EQ(client.bottom, ui::TwipsToPixels(5055, dpi));
    ::GetWindowRect(window, &outer);
    // Centred means equal gaps on both sides. One pixel is allowed for an odd remainder: with 605
    // pixels left over the gaps are 302 and 303.
    EXPECT_LE(std::abs(outer.left - (::GetSystemMetrics(SM_CXSCREEN) - outer.right)), 1);
    EXPECT_LE(std::abs(outer.top - (::GetSystemMetrics(SM_CYSCREEN) - outer.bottom)), 1);

    // Frames at 90,0  90,1620  90,2940; controls inside them relative to these.
    const std::vector<DesignedPlace> design = {
        {"fraStartUp1", w.fraStartUp1, 90, 0, 6000, 1620},
        {"lblStartUp1", w.lblStartUp1, 90 + 90, 180, 0, 0, Fit::NoSize},
        {"optStartUp(0)", w.optStartUp[0], 90 + 150, 480, 3600, 180},
        {"optStartUp(1)", w.optStartUp[1], 90 + 150, 750, 3600, 180},
        {"optStartUp(2)", w.optStartUp[2], 90 + 150, 1020, 3600, 180},
        {"optStartUp(3)", w.optStartUp[3], 90 + 150, 1290, 3600, 180},
        {"fraStartUp2", w.fraStartUp2, 90, 1620, 6000, 1320},
        {"lblStartUp2", w.lblStartUp2, 90 + 90, 1620 + 180, 0, 0, Fit::NoSize},
        {"cmbType", w.cmbType, 90 + 150, 1620 + 480, 1500, 0, Fit::NoHeight},
        {"cmbPoint", w.cmbPoint, 90 + 1800, 1620 + 480, 1500, 0, Fit::NoHeight},
        {"cmbList", w.cmbList, 90 + 150, 1620 + 870, 5700, 0, Fit::NoHeight},
        {"fraEtc", w.fraEtc, 90, 2940, 6000, 1500},
        {"lblEtc", w.lblEtc, 90 + 90, 2940 + 180, 3000, 0, Fit::NoHeight},
        {"chkEtc1", w.chkEtc1, 90 + 150, 2940 + 480, 4800, 210},
        {"chkEtc2", w.chkEtc2, 90 + 150, 2940 + 780, 4800, 210},
        {"txtEtc2", w.txtEtc2, 90 + 420, 2940 + 1080, 5400, 270},
        {"cmdEnd", w.cmdEnd, 4590, 4590, 1500, 375},
    };
    // Each misplaced control is a failure of its own, so one run names them all.
    for (const auto& mismatch : LayoutMismatches(w.Form, design))
        ADD_FAILURE() << mismatch;

    // Option 2 chosen: the selectors of the change-once run are enabled, the command box not.
    for (ui::ComboBox* selector : {&w.cmbType, &w.cmbPoint, &w.cmbList})
        EXPECT_TRUE(::IsWindowEnabled(win32::HandleOf(*selector)));
    EXPECT_FALSE(::IsWindowEnabled(win32::HandleOf(w.txtEtc2)));
    EXPECT_EQ(::SendMessageW(win32::HandleOf(w.optStartUp[2]), BM_GETCHECK, 0, 0), BST_CHECKED);
    w.optStartUp[0].SetValue(true); // closing deletes the shortcut, which is not there
    w.Form.Unload();
}

TEST(Win32SettingsWindow, TypeAndPositionBoxesShowEveryEntryWhole) {
    const auto fixture = MakePlatformFixture();
    win32::ComApartment com;
    win32::Win32Backend backend{com};
    ui::Application forms{backend};
    App app{fixture->Services(), forms};
    app.State.IniPath = fixture->Folder() + L"Varonel.Ini";
    app.State.StartUpMode = 2;
    frmSet w(app, {L"a.lst"});
    w.Form.Show();
    EXPECT_EQ(::SendMessageW(win32::HandleOf(w.cmbType), CB_GETCOUNT, 0, 0), 11);
    // Each entry that does not fit its box is reported separately; cmbList is not part of this
    // check.
    for (ui::ComboBox* box : {&w.cmbType, &w.cmbPoint})
        for (const auto& clipped : ClippedEntries(*box))
            ADD_FAILURE() << clipped;
    w.optStartUp[0].SetValue(true);
    w.Form.Unload();
}

} // namespace
} // namespace varonel::testing
