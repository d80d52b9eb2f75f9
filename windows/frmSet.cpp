#include "windows/frmSet.h"

#include "compose/Labels.h"
#include "core/Settings.h"

#include <optional>
#include <utility>

namespace varonel {
namespace {

// One line of the window's 9-point font: 9/72 inch.
constexpr int LabelHeight = 180;
constexpr int ComboHeight = 300;

// The options whose logon run reads the type, the position and the list ("S" with list order
// or at random); the resident run ("J") uses the main window's instead.
bool UsesSelectors(int option) {
    return option == 1 || option == 2;
}

template <std::size_t Count>
void Fill(ui::ComboBox& combo, const Labels<Count>& labels, int code) {
    for (const auto label : labels)
        combo.AddItem(std::wstring(label));
    combo.SetListIndex(0);
    if (code > 0 && code < combo.ListCount())
        combo.SetListIndex(code);
}

// Creates, replaces or deletes the shortcut as the start-up option asks. Gives what to tell
// the user when that failed; a Startup folder the shell does not know at all is passed over.
std::optional<std::wstring> SetUpLogonRun(StartUpShortcut& shortcut, int option,
                                          const std::wstring& exePath) {
    std::wstring failed;
    switch (option) {
    case 0:
        if (shortcut.DeleteStartUpShortcut() != ShortcutResult::Failed)
            return std::nullopt;
        failed = L"スタートアップのショートカット（Varonel Start Up.lnk）を削除できませんでした。";
        break;
    case 1:
    case 2:
    case 3:
        // The "S" run tells list order from random by the option in the settings file.
        if (shortcut.MakeStartUpShortcut(exePath, option == 3 ? L"J" : L"S") !=
            ShortcutResult::Failed)
            return std::nullopt;
        failed = L"スタートアップのショートカット（Varonel Start Up.lnk）を作成できませんでした。";
        break;
    default:
        return std::nullopt;
    }
    return failed + L"\r\nログオン時の起動は、選んだとおりには設定されていません。";
}

} // namespace

frmSet::frmSet(App& app, std::vector<std::wstring> listNames)
    : Form(app.Ui, ui::FormStyle::Dialog), fraStartUp1(Form),
      lblStartUp1(fraStartUp1), optStartUp{ui::OptionButton(fraStartUp1),
                                           ui::OptionButton(fraStartUp1),
                                           ui::OptionButton(fraStartUp1),
                                           ui::OptionButton(fraStartUp1)},
      fraStartUp2(Form), lblStartUp2(fraStartUp2), cmbType(fraStartUp2), cmbPoint(fraStartUp2),
      cmbList(fraStartUp2), fraEtc(Form), lblEtc(fraEtc), chkEtc1(fraEtc), chkEtc2(fraEtc),
      txtEtc2(fraEtc), cmdEnd(Form), app_(app), listNames_(std::move(listNames)) {
    Layout();
    Form.OnLoad = [this] { Form_Load(); };
    Form.OnQueryUnload = [this](ui::UnloadReason) { Form_QueryUnload(); };
    for (int i = 0; i < static_cast<int>(optStartUp.size()); ++i)
        optStartUp[static_cast<std::size_t>(i)].OnClick = [this, i] { optStartUp_Click(i); };
    chkEtc2.OnClick = [this] { chkEtc2_Click(); };
    cmdEnd.OnClick = [this] { Form.Unload(); };
}

void frmSet::Layout() {
    Form.SetCaption(L"設定画面");
    Form.SetClientSize(6180, 5055);

    fraStartUp1.Move(90, 0, 6000, 1620);
    lblStartUp1.SetAutoSize(true);
    lblStartUp1.Move(90, 180, 0, 0);
    lblStartUp1.SetCaption(L"スタートアップの設定");
    const wchar_t* const options[] = {
        L"スタートアップを行わない",
        L"起動時にリスト順でファイルを選択する",
        L"起動時にランダムでファイルを選択する",
        L"起動時に常駐する",
    };
    for (std::size_t i = 0; i < optStartUp.size(); ++i) {
        optStartUp[i].Move(150, 480 + 270 * static_cast<int>(i), 3600, 180);
        optStartUp[i].SetCaption(options[i]);
    }

    fraStartUp2.Move(90, 1620, 6000, 1320);
    lblStartUp2.SetAutoSize(true);
    lblStartUp2.Move(90, 180, 0, 0);
    lblStartUp2.SetCaption(L"スタートアップ起動時の壁紙設定方法");
    cmbType.Move(150, 480, 1500, ComboHeight);
    cmbPoint.Move(1800, 480, 1500, ComboHeight);
    cmbList.Move(150, 870, 5700, ComboHeight);

    fraEtc.Move(90, 2940, 6000, 1500);
    lblEtc.Move(90, 180, 3000, LabelHeight);
    lblEtc.SetCaption(L"その他");
    chkEtc1.Move(150, 480, 4800, 210);
    chkEtc1.SetCaption(L"壁紙の変更は行わない（壁紙ファイルのみ作成する）");
    chkEtc2.Move(150, 780, 4800, 210);
    chkEtc2.SetCaption(L"壁紙変更後にコマンドを実行する（他ファイル起動）");
    txtEtc2.Move(420, 1080, 5400, 270);

    cmdEnd.Move(4590, 4590, 1500, 375);
    cmdEnd.SetCaption(L"閉じる");
}

void frmSet::Form_Load() {
    const AppState& s = app_.State;
    const ListSettings stored = LoadListSettings(app_.Settings(), keys::StartUp);
    // Selecting runs the option's Click, which enables or disables the selectors.
    if (s.StartUpMode >= 0 && s.StartUpMode < static_cast<int>(optStartUp.size()))
        optStartUp[static_cast<std::size_t>(s.StartUpMode)].SetValue(true);
    Fill(cmbType, SettingsTypeLabels, stored.Type);
    Fill(cmbPoint, PositionLabels, stored.Point);

    for (const auto& name : listNames_)
        cmbList.AddItem(name);
    int chosen = 0;
    // Exact comparison: a list stored in other letter case is not this one.
    for (int i = 0; i < cmbList.ListCount(); ++i) {
        if (cmbList.List(i) == stored.List) {
            chosen = i;
            break;
        }
    }
    if (cmbList.ListCount() > 0)
        cmbList.SetListIndex(chosen);

    chkEtc1.SetValue(s.MakeOnly == 1);
    const bool after = !s.AfterCommand.empty();
    chkEtc2.SetValue(after);
    txtEtc2.SetText(s.AfterCommand);
    txtEtc2.SetEnabled(after);
    Form.CenterOnScreen();
}

void frmSet::optStartUp_Click(int index) {
    app_.State.StartUpMode = index; // the settings file only when the window closes
    const bool enabled = UsesSelectors(index);
    cmbType.SetEnabled(enabled);
    cmbPoint.SetEnabled(enabled);
    cmbList.SetEnabled(enabled);
}

void frmSet::Form_QueryUnload() {
    AppState& s = app_.State;
    const std::optional<std::wstring> failure =
        SetUpLogonRun(app_.Os.startUp, s.StartUpMode, s.ExePath);

    s.MakeOnly = chkEtc1.Value() ? 1 : 0;
    s.AfterCommand = chkEtc2.Value() ? txtEtc2.Text() : std::wstring();

    const SettingsFile ini = app_.Settings();
    WriteNumber(ini, keys::StartUpMode, s.StartUpMode);
    WriteNumber(ini, keys::MakeOnly, s.MakeOnly);
    // Any command is held: a settings file that cannot hold it in ANSI turns to UTF-16.
    WriteText(ini, keys::AfterCommand, s.AfterCommand);
    // Written also while the selectors are disabled, with what they show.
    WriteNumber(ini, keys::StartUpList.Type, cmbType.ListIndex());
    WriteNumber(ini, keys::StartUpList.Point, cmbPoint.ListIndex());
    WriteText(ini, keys::StartUpList.List, cmbList.Text());

    // Told once everything else is kept: the user must not believe the logon run is set up
    // when it is not.
    if (failure)
        app_.Os.dialogs.Message(*failure, MessageKind::Information);
}

} // namespace varonel
