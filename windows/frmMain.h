#pragma once
// The main window: the user picks a list, a picture, a display type, a position and an
// interval, sets or removes the wallpaper, starts or ends resident mode and opens the other
// windows. Everything it shows is restored from the settings at each opening.

#include "core/AppState.h"
#include "lists/PictureListView.h"
#include "platform/ui/Toolkit.h"
#include "windows/ScreenWatch.h"
#include "windows/Windows.h"

#include <memory>
#include <string>
#include <string_view>

namespace varonel {

class frmMain {
    // Before the form and its controls, so that the list and its current picture are read
    // while they are made; taken at the window's start.
    std::unique_ptr<ReadAhead> ahead_;

public:
    // `windows` holds the tray that this window stops, loads, unloads and hands its list to.
    frmMain(App& app, Windows& windows);

    // Opens the window. The first time in a run that it opens where the settings file is out of
    // reach, it says so: every setting would be lost unnoticed at each close.
    void Show();
    bool Loaded() const { return Form.Loaded(); }

    // Declared first: the form outlives everything it owns.
    ui::Form Form;
    // The list in fraList and the preview in fraImage, where cmdVersion sits too.
    PictureListView view;
    ui::Button cmdVersion;
    ui::Frame frmSetting;
    ui::ComboBox cmbType;
    ui::ComboBox cmbPoint;
    ui::Label lblTime1;
    ui::TextBox txtTime;
    ui::Label lblTime;
    ui::Frame fraButton;
    ui::Button cmdOK;
    ui::Button cmdDel;
    ui::Button cmdIcon;
    ui::Button cmdFile;
    ui::Button cmdSet;
    ui::Button cmdEnd;
    ScreenWatch screenWatch;

    ui::Frame& fraList() { return view.ListFrame(); }

private:
    void Layout();
    void AcceptDropsEverywhere();
    void Form_Load();
    void Form_Unload();
    void cmbList_Click(PicturePanel::Switched switched);
    void lstFile_Click();
    void txtTime_GotFocus() { mstrTimeWk = txtTime.Text(); }
    void txtTime_LostFocus();
    void cmdOK_Click();
    void cmdIcon_Click();
    void cmdFile_Click();
    void cmdSet_Click();
    void cmdVersion_Click();
    void AddDroppedFiles(const std::vector<std::wstring>& paths);

    App& app_;
    Windows& windows_;
    std::wstring mstrTimeWk; // what txtTime held when it last got the focus
    bool listManagerOpen_ = false;
};

inline constexpr std::wstring_view SettingsUnkeptMessage =
    L"このフォルダーには設定を保存できません。\r\n"
    L"設定ファイル Varonel.Ini のパスが長すぎるか、コード ページにない文字を含んでいるため、"
    L"設定は読み込まれず、変更も保存されません。\r\n"
    L"Varonel.exe を短い名前のフォルダーに移してお使いください。";

// The interval field's rule when it loses the focus: text that is no number goes back to what
// it held before, a value below 10 becomes "10", anything else stays as typed.
std::wstring CorrectedInterval(const std::wstring& text, const std::wstring& before);

} // namespace varonel
