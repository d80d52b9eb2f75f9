/*
 * Changes the wallpaper from the notification area, on a left click or once enough time has
 * passed. The mouse handler and the timer both end in NextWallpaper, which picks entries from
 * lstPath, applies them and stamps the time that the timer measures from. The menu's check marks
 * are themselves the switches these handlers consult: loading the form fills them from the
 * settings and unloading writes them back. Until lstPath has entries, NextWallpaper returns
 * without changing anything.
 */
#include "windows/frmIcon.h"

#include "BuildSettings.h"
#include "compose/Labels.h"
#include "core/ChangeTime.h"
#include "core/LogonRuns.h"
#include "core/Settings.h"
#include "core/Wallpaper.h"

namespace varonel {
namespace {

constexpr wchar_t TrayTip[] = L"Varonel（右クリックでメニューを表示）";
// How often the elapsed time is checked, four times a second, not the time between two wallpapers;
// that is SwitchSeconds.
constexpr int TickMilliseconds = 250;

} // namespace

std::wstring TimerCaption(std::wstring_view seconds) {
    return L"切替時間 " + std::wstring(seconds) + L" 秒";
}

std::wstring SettingCaption(int wallType, int wallPoint) {
    return std::wstring(LabelOf(MainTypeLabels, wallType)) + L"：" +
           std::wstring(LabelOf(PositionLabels, wallPoint));
}

// Members are initialized in the order the class declares them, so that order, not the one written
// here, decides the sequence of the Add calls.
frmIcon::frmIcon(App& app)
    : Form(app.Ui), lstPath(Form), menPopUp(Form),
      menVersion(menPopUp.Add(std::wstring(L"Varonel Ver") + build::Version)),
      menKugiri1(menPopUp.Add(L"-")), menTimer(menPopUp.Add(L"")), menSetting(menPopUp.Add(L"")),
      menKugiri2(menPopUp.Add(L"-")), menTime(menPopUp.Add(L"時間切替を無効")),
      menClick(menPopUp.Add(L"左クリック切替を無効")), menKugiri3(menPopUp.Add(L"-")),
      menSort(menPopUp.Add(L"リスト順に壁紙を設定")),
      menRandom(menPopUp.Add(L"ランダムに壁紙を設定")), menKugiri4(menPopUp.Add(L"-")),
      menMain(menPopUp.Add(L"メイン画面表示")), menKugiri5(menPopUp.Add(L"-")),
      menEnd(menPopUp.Add(L"終了（常駐解除）")), timTime(Form, TickMilliseconds), trayIcon(Form),
      screenWatch(app, Form), app_(app) {
    lstPath.SetVisible(false);
    Form.OnLoad = [this] { Form_Load(); };
    Form.OnUnload = [this] { Form_Unload(); };
    trayIcon.OnMouse = [this](ui::TrayMouse event) { Form_MouseMove(event); };
    timTime.OnTick = [this] { timTime_Timer(); };
    menTime.OnClick = [this] { menTime_Click(); };
    menClick.OnClick = [this] { menClick_Click(); };
    menSort.OnClick = [this] { menSort_Click(); };
    menRandom.OnClick = [this] { menRandom_Click(); };
    // The callback is set only after construction, and calling an empty std::function throws, so
    // until then the click does nothing.
    menMain.OnClick = [this] {
        if (ShowMainWindow)
            ShowMainWindow();
    };
    menEnd.OnClick = [this] { menEnd_Click(); };
}

// ResidentIndex is left alone, so it may lie past the end of a shorter new list; NextWallpaper
// brings it back into range.
void frmIcon::TakeList(const std::vector<std::wstring>& paths, std::wstring_view seconds,
                       int wallType, int wallPoint) {
    lstPath.Clear();
    {
        const auto update = lstPath.BeginUpdate(static_cast<int>(paths.size()));
        for (const auto& path : paths)
            lstPath.AddItem(path);
    }
    menTimer.SetCaption(TimerCaption(seconds));
    menSetting.SetCaption(SettingCaption(wallType, wallPoint));
}

void frmIcon::StartTimer() {
    timTime.SetInterval(TickMilliseconds);
}

void frmIcon::StopTimer() {
    timTime.SetInterval(0);
}

void frmIcon::StampLastChange() {
    app_.State.LastChange = FormatChangeTime(app_.Os.clock.Now());
}

void frmIcon::Form_Load() {
    const SettingsFile ini = app_.Settings();
    ResidentIndex = *ReadNumber(ini, keys::ResidentIndex);
    menTime.SetChecked(ReadZeroFlag(ini, keys::TimedSwitching));
    menClick.SetChecked(ReadZeroFlag(ini, keys::ClickSwitching));
    // One stored flag sets both items, so exactly one is checked. The two click handlers keep it
    // that way, which lets Form_Unload save menSort alone.
    const bool listOrder = ReadZeroFlag(ini, keys::ListOrder);
    menSort.SetChecked(listOrder);
    menRandom.SetChecked(!listOrder);
    trayIcon.Add(TrayTip);
    StampLastChange();
    app_.State.Resident = true;
}

void frmIcon::Form_Unload() {
    const SettingsFile ini = app_.Settings();
    WriteNumber(ini, keys::ResidentIndex, ResidentIndex);
    WriteZeroFlag(ini, keys::TimedSwitching, menTime.Checked());
    WriteZeroFlag(ini, keys::ClickSwitching, menClick.Checked());
    WriteZeroFlag(ini, keys::ListOrder, menSort.Checked());
    trayIcon.Remove();
    app_.State.Resident = false;
}

void frmIcon::Form_MouseMove(ui::TrayMouse event) {
    // While the main window is open it owns the settings the tray would use.
    if (app_.State.MainOpen)
        return;
    if (event == ui::TrayMouse::LeftDown) {
        // A check mark on menClick or menTime means that way of switching is off.
        if (!menClick.Checked())
            NextWallpaper();
    } else if (event == ui::TrayMouse::RightDown) {
        menPopUp.ShowPopup();
    }
}

void frmIcon::timTime_Timer() {
    // A timer started while timed switching is off stops itself here at its first tick.
    if (menTime.Checked()) {
        StopTimer();
        return;
    }
    const auto last = ParseChangeTime(app_.State.LastChange);
    if (!last) {
        // Only this window writes LastChange; should it ever be unreadable, count from now.
        StampLastChange();
        return;
    }
    if (SecondsBetween(*last, app_.Os.clock.Now()) >= app_.State.SwitchSeconds)
        NextWallpaper();
}

void frmIcon::menTime_Click() {
    if (menTime.Checked()) {
        // Without a new stamp the time spent switched off would count, and the first tick could
        // change the wallpaper at once.
        StampLastChange();
        menTime.SetChecked(false);
        StartTimer();
    } else {
        menTime.SetChecked(true);
        StopTimer();
    }
}

void frmIcon::menClick_Click() {
    menClick.SetChecked(!menClick.Checked());
}

void frmIcon::menSort_Click() {
    menSort.SetChecked(true);
    menRandom.SetChecked(false);
}

void frmIcon::menRandom_Click() {
    menSort.SetChecked(false);
    menRandom.SetChecked(true);
}

void frmIcon::menEnd_Click() {
    Form.Unload();
}

void frmIcon::NextWallpaper() {
    if (changing_)
        return;
    const int count = lstPath.ListCount();
    if (count == 0)
        return;
    changing_ = true;
    // The destructor clears the flag on every way out, exceptions included; left set, it would
    // block all later changes.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{changing_};
    if (menSort.Checked()) {
        ++ResidentIndex;
        // With 5 entries, index 4 steps to 5 and wraps to 0; a stale 7 steps to 8 and also
        // restarts at 0.
        if (ResidentIndex > count - 1 || ResidentIndex < 1)
            ResidentIndex = 0;
    } else {
        ResidentIndex = RandomIndex(count, app_.Os.clock.RandomFraction());
    }
    const int primary = ResidentIndex;
    const std::vector<int> further = FurtherEntries(app_, count, primary, menSort.Checked());
    // In list order the next change goes on after the last entry shown.
    if (menSort.Checked() && !further.empty())
        ResidentIndex = further.back();
    // Kept before the change: should the change end the process, the next start moves on past
    // these pictures instead of coming back to them from where the tray last closed.
    WriteNumber(app_.Settings(), keys::ResidentIndex, ResidentIndex);
    app_.State.CurrentFile = lstPath.List(primary);
    WallpaperChoice choice = app_.State.Choice();
    for (const int entry : further)
        choice.OtherMonitorFiles.push_back(lstPath.List(entry));
    ApplyWallpaper(app_.Os, choice, app_.State.Options(), app_.State.LastComposed);
    // Counted from the end of this change, so the next one comes a full interval later.
    StampLastChange();
}

} // namespace varonel
