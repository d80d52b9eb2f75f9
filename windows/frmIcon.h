#pragma once
// The tray window: while it is loaded the program is resident. It carries the notification-area
// icon and its popup menu, the resident picture list and the timer that changes the wallpaper
// every SwitchSeconds seconds.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varonel {

class frmIcon {
public:
    explicit frmIcon(App& app);

    // Loading starts resident mode; unloading (the menu's exit, another window, the end of the
    // Windows session) ends it and writes the tray settings.
    void Load() { Form.Load(); }
    void Unload() { Form.Unload(); }
    bool Loaded() const { return Form.Loaded(); }

    // Picks the next picture of lstPath (list order or at random, as the menu says) and sets
    // it as the wallpaper.
    void NextWallpaper();

    // What resident mode changes the wallpaper with, handed over by the resident start-up or
    // by the main window as it closes: the pictures (replacing lstPath's) and the menu's status
    // lines for the interval, as text, and for the display type and position codes.
    void TakeList(const std::vector<std::wstring>& paths, std::wstring_view seconds, int wallType,
                  int wallPoint);
    // The timer that measures the interval: ticking, or stopped while the main window owns
    // the settings.
    void StartTimer();
    void StopTimer();

    // "メイン画面表示": whoever owns the windows opens the main window here.
    std::function<void()> ShowMainWindow;

    // Declared first: the form outlives everything it owns.
    ui::Form Form;
    ui::ListBox lstPath;
    ui::Menu menPopUp;
    ui::MenuItem& menVersion;
    ui::MenuItem& menKugiri1;
    ui::MenuItem& menTimer;
    ui::MenuItem& menSetting;
    ui::MenuItem& menKugiri2;
    ui::MenuItem& menTime;
    ui::MenuItem& menClick;
    ui::MenuItem& menKugiri3;
    ui::MenuItem& menSort;
    ui::MenuItem& menRandom;
    ui::MenuItem& menKugiri4;
    ui::MenuItem& menMain;
    ui::MenuItem& menKugiri5;
    ui::MenuItem& menEnd;
    ui::Timer timTime;
    ui::TrayIcon trayIcon;

    // Position in lstPath of the picture the tray set last.
    int ResidentIndex = 0;

private:
    void Form_Load();
    void Form_Unload();
    void Form_MouseMove(ui::TrayMouse event);
    void timTime_Timer();
    void menTime_Click();
    void menClick_Click();
    void menSort_Click();
    void menRandom_Click();
    void menEnd_Click();
    void StampLastChange();

    App& app_;
    // A change in progress (its after-command message may be open): ticks and clicks that
    // arrive meanwhile are dropped rather than starting a second change.
    bool changing_ = false;
};

// The captions the resident menu shows for the interval and for the type and position.
std::wstring TimerCaption(std::wstring_view seconds);
std::wstring SettingCaption(int wallType, int wallPoint);

} // namespace varonel
