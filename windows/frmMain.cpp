#include "windows/frmMain.h"

#include "BuildSettings.h"
#include "base/Numbers.h"
#include "compose/Labels.h"
#include "core/ListFile.h"
#include "core/LogonRuns.h"
#include "core/Settings.h"
#include "core/Wallpaper.h"
#include "lists/DroppedFiles.h"
#include "windows/Windows.h"
#include "windows/frmFile.h"
#include "windows/frmIcon.h"
#include "windows/frmImage.h"
#include "windows/frmSet.h"
#include "windows/frmVersion.h"

namespace varonel {
namespace {

constexpr int ShortestInterval = 10;

// The list the window will show and its current entry, as its start will choose them when the
// remembered list is there.
std::unique_ptr<ReadAhead> ReadRememberedListAhead(App& app) {
    const ListSettings settings = LoadListSettings(app.Settings(), keys::Main);
    return std::make_unique<ReadAhead>(app.Os.files, app.Os.pictures,
                                       app.State.AppPath + settings.List, settings.FileNo);
}

} // namespace

std::wstring CorrectedInterval(const std::wstring& text, const std::wstring& before) {
    const auto value = ParseNumber(text);
    if (!value)
        return before;
    if (*value < ShortestInterval)
        return std::to_wstring(ShortestInterval);
    return text;
}

frmMain::frmMain(App& app, Windows& windows)
    : ahead_(ReadRememberedListAhead(app)), Form(app.Ui, ui::FormStyle::Single),
      view(Form, ListViewInputs(app), ui::ListStyle::Single), cmdVersion(view.MakePreviewFrame()),
      frmSetting(Form), cmbType(frmSetting), cmbPoint(frmSetting), lblTime1(frmSetting),
      txtTime(frmSetting, 4, ui::TextAlign::Right), lblTime(frmSetting), fraButton(Form),
      cmdOK(fraButton), cmdDel(fraButton), cmdIcon(fraButton), cmdFile(fraButton),
      cmdSet(fraButton), cmdEnd(fraButton), screenWatch(app, Form), app_(app), windows_(windows) {
    // Below the window's own controls, as they have always been made.
    view.MakeListFrame();
    view.MakeHiddenPicture();
    Layout();
    AcceptDropsEverywhere();
    Form.OnLoad = [this] { Form_Load(); };
    Form.OnUnload = [this] { Form_Unload(); };
    view.OnSwitch = [this](PicturePanel::Switched switched) { cmbList_Click(switched); };
    view.lstFile().OnClick = [this] { lstFile_Click(); };
    view.OnViewer = [this] { OpenViewer(app_.Ui, view.preview(), view.lstFile().Text()); };
    txtTime.OnGotFocus = [this] { txtTime_GotFocus(); };
    txtTime.OnLostFocus = [this] { txtTime_LostFocus(); };
    cmdOK.OnClick = [this] { cmdOK_Click(); };
    cmdDel.OnClick = [this] { ClearWallpaper(app_.Os.desktop); };
    cmdIcon.OnClick = [this] { cmdIcon_Click(); };
    cmdEnd.OnClick = [this] { Form.Unload(); };
    cmdVersion.OnClick = [this] { cmdVersion_Click(); };
    cmdFile.OnClick = [this] { cmdFile_Click(); };
    cmdSet.OnClick = [this] { cmdSet_Click(); };
}

void frmMain::Layout() {
    Form.SetCaption(std::wstring(L"Varonel Ver") + build::Version);
    Form.SetSize(5040, 6210);
    view.fraImage().Move(30, -30, 3240, 3750);
    view.LayOutPreview();
    cmdVersion.Move(2850, 3345, 300, 300);

    frmSetting.Move(3330, -30, 1680, 1260);
    cmbType.Move(90, 180, 1500, 300);
    cmbPoint.Move(90, 540, 1500, 300);
    lblTime1.SetAutoSize(true);
    lblTime1.Move(90, 945, 0, 0);
    lblTime1.SetCaption(L"切替時間");
    txtTime.Move(840, 900, 480, 270);
    txtTime.SetText(L"60");
    lblTime.SetAutoSize(true);
    lblTime.Move(1380, 945, 0, 0);
    lblTime.SetCaption(L"秒");

    fraButton.Move(3330, 1200, 1680, 2520);
    const struct {
        ui::Button& button;
        const wchar_t* caption;
    } buttons[] = {{cmdOK, L"壁紙決定"},     {cmdDel, L"壁紙削除"}, {cmdIcon, L"常駐開始"},
                   {cmdFile, L"リスト管理"}, {cmdSet, L"各種設定"}, {cmdEnd, L"閉じる"}};
    int top = 180;
    for (const auto& b : buttons) {
        b.button.Move(90, top, 1500, 375);
        b.button.SetCaption(b.caption);
        top += 375;
    }

    fraList().Move(30, 3690, 4980, 2460);
    view.LayOutLists(4800, 1860, 1860, 1860);
    // The full paths are only ever read, never shown: filling its native list would cost a
    // message per entry at every list the window loads.
    view.lstPath().HoldWhileHidden();
    view.LayOutHiddenPicture(3330);
}

void frmMain::AcceptDropsEverywhere() {
    view.OnDrop = [this](const std::vector<std::wstring>& paths) { AddDroppedFiles(paths); };
    view.AcceptDrops(false,
                     {&cmdVersion, &frmSetting, &txtTime, &cmbType, &cmbPoint, &lblTime, &lblTime1,
                      &fraButton, &cmdOK, &cmdDel, &cmdIcon, &cmdFile, &cmdSet, &cmdEnd});
}

void frmMain::Show() {
    Form.Show();
    AppState& s = app_.State;
    if (!Form.Loaded() || s.ToldSettingsUnkept || app_.Os.profile.Reachable(s.IniPath))
        return;
    s.ToldSettingsUnkept = true;
    app_.Os.dialogs.Message(SettingsUnkeptMessage, MessageKind::Information);
}

void frmMain::Form_Load() {
    AppState& s = app_.State;
    const ListSettings settings = LoadListSettings(app_.Settings(), keys::Main);
    s.WallType = settings.Type;
    s.WallPoint = settings.Point;
    s.ListName = settings.List;
    int fileNo = settings.FileNo;

    for (const auto label : MainTypeLabels)
        cmbType.AddItem(std::wstring(label));
    cmbType.SetListIndex(s.WallType);
    for (const auto label : PositionLabels)
        cmbPoint.AddItem(std::wstring(label));
    cmbPoint.SetListIndex(s.WallPoint);
    txtTime.SetText(NumberText(s.SwitchSeconds));
    mstrTimeWk = txtTime.Text(); // a close before the field ever had the focus goes back here

    if (s.Resident) {
        cmdIcon.SetCaption(L"常駐解除");
        // The tray must not change the wallpaper behind this window's back.
        windows_.Icon().StopTimer();
    } else {
        cmdIcon.SetCaption(L"常駐開始");
    }

    for (const auto& name : app_.Os.files.ListNormalFiles(s.AppPath, L".lst"))
        view.cmbList().AddItem(name);
    if (view.cmbList().ListCount() == 0)
        view.cmbList().AddItem(L"Varonel.lst");
    int chosen = -1;
    for (int i = 0; i < view.cmbList().ListCount() && chosen < 0; ++i)
        if (view.cmbList().List(i) == s.ListName)
            chosen = i;
    if (chosen < 0) {
        // The remembered list is gone: show the first one without writing anything.
        s.ListName = view.cmbList().List(0);
        chosen = 0;
        fileNo = 0;
    }
    view.panel().UseReadAhead(ahead_.get());
    view.preview().UseReadAhead(ahead_.get());
    view.cmbList().SetListIndex(chosen);

    if (view.lstFile().ListCount() > 0) {
        if (fileNo > view.lstFile().ListCount() - 1 || fileNo < -1)
            fileNo = 0;
        view.lstFile().SetListIndex(fileNo);
    }
    view.panel().UseReadAhead(nullptr);
    view.preview().UseReadAhead(nullptr);
    ahead_.reset();
    Form.CenterOnScreen();
    s.MainOpen = true;
}

void frmMain::Form_Unload() {
    AppState& s = app_.State;
    txtTime.SetText(CorrectedInterval(txtTime.Text(), mstrTimeWk));
    // While the list manager is open (the session is ending under it) ListName is its list,
    // and this panel was written when it opened.
    if (!listManagerOpen_)
        view.panel().SaveList();

    if (s.Resident) {
        frmIcon& tray = windows_.Icon();
        tray.TakeList(view.panel().Paths(), txtTime.Text(), cmbType.ListIndex(),
                      cmbPoint.ListIndex());
        tray.StartTimer();
    }

    const SettingsFile ini = app_.Settings();
    WriteNumber(ini, keys::MainList.FileNo, view.lstFile().ListIndex());
    WriteNumber(ini, keys::MainList.Type, cmbType.ListIndex());
    WriteNumber(ini, keys::MainList.Point, cmbPoint.ListIndex());
    WriteText(ini, keys::MainList.List, view.cmbList().Text());
    WriteIniValue(ini, keys::SwitchSeconds.Section, keys::SwitchSeconds.Key, txtTime.Text());

    s.CurrentFile = view.lstPath().Text();
    s.WallType = cmbType.ListIndex();
    s.WallPoint = cmbPoint.ListIndex();
    // The corrected text is always a number of at least 10.
    s.SwitchSeconds = static_cast<int>(ParseNumber(txtTime.Text()).value_or(ShortestInterval));
    s.MainOpen = false;
}

void frmMain::cmbList_Click(PicturePanel::Switched switched) {
    switch (switched) {
    case PicturePanel::Switched::Entries:
        view.lstFile().SetListIndex(0); // shows the first entry before the switch returns
        break;
    case PicturePanel::Switched::Empty:
        view.preview().ClearPicture();
        break;
    case PicturePanel::Switched::NotFound:
    case PicturePanel::Switched::Kept:
        break; // the preview stays as it was
    }
}

void frmMain::lstFile_Click() {
    view.lstPath().SetListIndex(view.lstFile().ListIndex());
    view.preview().ShowPreview();
}

void frmMain::txtTime_LostFocus() {
    txtTime.SetText(CorrectedInterval(txtTime.Text(), mstrTimeWk));
}

void frmMain::cmdOK_Click() {
    if (!view.preview().ShowsPicture())
        return;
    app_.State.CurrentFile = view.lstPath().Text();
    app_.State.WallType = cmbType.ListIndex();
    app_.State.WallPoint = cmbPoint.ListIndex();
    // Each further monitor the entries after the chosen one, as a change in list order gives
    // them; no list position is kept here, so none moves on.
    WallpaperChoice choice = app_.State.Choice();
    ui::ListBox& list = view.lstPath();
    for (const int entry : FurtherEntries(app_, list.ListCount(), list.ListIndex(), true))
        choice.OtherMonitorFiles.push_back(list.List(entry));
    ApplyWallpaper(app_.Os, choice, app_.State.Options(), app_.State.LastComposed);
}

void frmMain::cmdIcon_Click() {
    if (app_.State.Resident) {
        cmdIcon.SetCaption(L"常駐開始");
        windows_.Icon().Unload();
    } else {
        cmdIcon.SetCaption(L"常駐終了");
        windows_.Icon().Load();
    }
}

// The list manager reads the list from its file: what was dropped here since the last write
// must be in it first. If that write fails with such entries here, they would be gone once the
// manager closes, since its closing makes this panel read the file again: the user chooses
// whether to open it without them or to stay here with them.
void frmMain::cmdFile_Click() {
    if (!view.panel().SaveBeforeLeaving(L"変更を破棄して、リスト管理画面を開きますか？"))
        return;
    frmFile manager(app_, view.cmbList());
    listManagerOpen_ = true;
    manager.Form.ShowModal();
    listManagerOpen_ = false;
}

void frmMain::cmdSet_Click() {
    std::vector<std::wstring> names;
    for (int i = 0; i < view.cmbList().ListCount(); ++i)
        names.push_back(view.cmbList().List(i));
    frmSet settings(app_, std::move(names));
    settings.Form.ShowModal();
}

void frmMain::cmdVersion_Click() {
    frmVersion about(app_);
    about.Form.ShowModal();
}

void frmMain::AddDroppedFiles(const std::vector<std::wstring>& paths) {
    const DropResult result =
        CollectDroppedFiles(app_.Os.files, view.panel(), view.lstWork(), paths);
    if (result.Collected)
        view.lstFile().SetListIndex(view.lstFile().ListCount() -
                                    1); // the last added picture, previewed
    ReportUnstorable(app_.Os.dialogs, result.Unstorable);
}

} // namespace varonel
