#include "windows/frmFile.h"

#include "core/ListFile.h"
#include "core/Settings.h"
#include "lists/DroppedFiles.h"
#include "lists/ListEditing.h"
#include "lists/NewListName.h"
#include "windows/Windows.h"
#include "windows/frmImage.h"

#include <algorithm>
#include <string_view>

namespace varonel {
namespace {

// The smallest outer size the window takes, and its client area as designed: with the
// system's frame the window may open larger than the smallest size.
constexpr int SmallestWidth = 6840;
constexpr int SmallestHeight = 7485;
constexpr int DesignedClientWidth = 6720;
constexpr int DesignedClientHeight = 7080;

constexpr const wchar_t* SortLabels[] = {L"ファイル名で昇順", L"ファイル名で降順",
                                         L"ファイルパスで昇順", L"ファイルパスで降順"};

// A stored size below zero passes the key's test; the window then takes its smallest size.
int StoredSize(int stored, int smallest) {
    return stored < 0 ? smallest : stored;
}

} // namespace

int FirstSelectedIndex(const ui::ListBox& list) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i))
            return i;
    return 0;
}

frmFile::frmFile(App& app, ui::ComboBox& mainList)
    : Form(app.Ui, ui::FormStyle::Sizable),
      view(Form, ListViewInputs(app), ui::ListStyle::Extended),
      optPrint0(view.MakeListFrame(), ui::OptionLook::PushButton),
      optPrint1(fraFile(), ui::OptionLook::PushButton),
      // The preview frame comes between the view buttons and the sort orders.
      fraSort(view.MakePreviewFrame().Owner()), lstSort(fraSort), cmdSort(fraSort), fraCmd1(Form),
      cmdUp(fraCmd1), cmdDown(fraCmd1), cmdDelete(fraCmd1), cmdSDelete(fraCmd1),
      cmdListAdd(fraCmd1), cmdListDel(fraCmd1), cmdEnd(fraCmd1), app_(app), mainList_(mainList) {
    view.MakeHiddenPicture();
    Layout();
    AcceptDropsEverywhere();
    Form.OnLoad = [this] { Form_Load(); };
    Form.OnResize = [this] { Form_Resize(); };
    Form.OnQueryUnload = [this](ui::UnloadReason) { Form_QueryUnload(); };
    optPrint0.OnClick = [this] { optPrint_Click(0); };
    optPrint1.OnClick = [this] { optPrint_Click(1); };
    view.OnSwitch = [this](PicturePanel::Switched switched) { cmbList_Click(switched); };
    view.lstFile().OnClick = [this] { List_Click(view.lstFile(), view.lstPath()); };
    view.lstPath().OnClick = [this] { List_Click(view.lstPath(), view.lstFile()); };
    view.OnViewer = [this] { OpenViewer(app_.Ui, view.preview(), view.lstFile().Text()); };
    cmdSort.OnClick = [this] { cmdSort_Click(); };
    cmdUp.OnClick = [this] { cmdUp_Click(); };
    cmdDown.OnClick = [this] { cmdDown_Click(); };
    cmdDelete.OnClick = [this] { cmdDelete_Click(); };
    cmdSDelete.OnClick = [this] { cmdSDelete_Click(); };
    cmdListAdd.OnClick = [this] { cmdListAdd_Click(); };
    cmdListDel.OnClick = [this] { cmdListDel_Click(); };
    cmdEnd.OnClick = [this] { Form.Unload(); };
}

void frmFile::Layout() {
    Form.SetCaption(L"リスト管理画面");
    Form.SetMinimumSize(SmallestWidth, SmallestHeight);
    Form.SetClientSize(DesignedClientWidth, DesignedClientHeight);

    fraFile().Move(90, 0, 3180, 6990);
    view.LayOutLists(3000, 4740, 5820, 4560);
    optPrint0.Move(90, 6525, 1500, 375);
    optPrint0.SetCaption(L"ファイル");
    optPrint1.Move(1590, 6525, 1500, 375);
    optPrint1.SetCaption(L"パス");

    // The preview as in the main window: the same frame height, the same places inside it.
    view.fraImage().Move(3360, 0, 3270, 3750);
    view.LayOutPreview();

    fraSort.Move(3360, 3720, 3270, 1515);
    lstSort.Move(90, 180, 3090, 780);
    cmdSort.Move(1680, 1050, 1500, 375);
    cmdSort.SetCaption(L"並び替え");

    fraCmd1.Move(3360, 5220, 3270, 1770);
    const struct {
        ui::Button& button;
        int left, top;
        const wchar_t* caption;
    } buttons[] = {
        {cmdUp, 90, 180, L"上位へ移動"},        {cmdDown, 90, 555, L"下位へ移動"},
        {cmdDelete, 90, 930, L"選択削除"},      {cmdSDelete, 90, 1305, L"重複削除"},
        {cmdListAdd, 1680, 180, L"リスト追加"}, {cmdListDel, 1680, 555, L"リスト削除"},
        {cmdEnd, 1680, 1305, L"閉じる"},
    };
    for (const auto& b : buttons) {
        b.button.Move(b.left, b.top, 1500, 375);
        b.button.SetCaption(b.caption);
    }
    view.LayOutHiddenPicture(3360);
}

void frmFile::AcceptDropsEverywhere() {
    view.OnDrop = [this](const std::vector<std::wstring>& paths) { AddDroppedFiles(paths); };
    view.AcceptDrops(true, {&fraSort, &fraCmd1, &cmdSort, &cmdUp, &cmdDown, &cmdDelete, &cmdSDelete,
                            &cmdListAdd, &cmdListDel, &cmdEnd, &optPrint0, &optPrint1});
    // Takes drops and does nothing with them.
    lstSort.AcceptDrops();
}

void frmFile::Form_Load() {
    const auto width = ReadNumber(app_.Settings(), keys::ListFormWidth);
    const auto height = ReadNumber(app_.Settings(), keys::ListFormHeight);
    if (width || height)
        Form.SetSize(width ? StoredSize(*width, SmallestWidth) : Form.Width(),
                     height ? StoredSize(*height, SmallestHeight) : Form.Height());

    for (const auto label : SortLabels)
        lstSort.AddItem(label);
    lstSort.SetListIndex(0);
    optPrint0.SetValue(true); // the file-name view
    DisableEntryCommands();

    for (int i = 0; i < mainList_.ListCount(); ++i)
        view.cmbList().AddItem(mainList_.List(i));
    // ListName already names this entry: the list is read from its file, nothing is written.
    view.cmbList().SetListIndex(mainList_.ListIndex());
    mblnClickEnabled = true;
    Form.CenterOnScreen();
}

void frmFile::Form_Resize() {
    if (Form.Minimized())
        return;
    if (Form.Width() < SmallestWidth)
        Form.SetSize(SmallestWidth, Form.Height());
    if (Form.Height() < SmallestHeight)
        Form.SetSize(Form.Width(), SmallestHeight);

    // The left frame takes all the width that the fixed right column leaves.
    const int width = Form.ClientWidth();
    const int height = Form.ClientHeight();
    fraFile().Move(fraFile().Left(), fraFile().Top(), width - view.fraImage().Width() - 270,
                   height - 90);
    const int listWidth = fraFile().Width() - 180;
    const int listHeight = fraFile().Height() - optPrint0.Height() - 690;
    view.lstFile().Move(view.lstFile().Left(), view.lstFile().Top(), listWidth, listHeight);
    view.lstPath().Move(view.lstPath().Left(), view.lstPath().Top(), listWidth, listHeight);
    view.cmbList().SetWidth(listWidth);
    const int buttonsTop = fraFile().Height() - optPrint1.Height() - 90;
    optPrint0.Move(fraFile().Width() - optPrint0.Width() - optPrint1.Width() - 90, buttonsTop,
                   optPrint0.Width(), optPrint0.Height());
    optPrint1.Move(fraFile().Width() - optPrint1.Width() - 90, buttonsTop, optPrint1.Width(),
                   optPrint1.Height());
    const int column = fraFile().Width() + 180;
    view.fraImage().SetLeft(column);
    fraSort.SetLeft(column);
    fraCmd1.SetLeft(column);
}

void frmFile::Form_QueryUnload() {
    view.panel().SaveList();
    // The session may be ending with the main window gone first: it takes nothing then.
    if (mainList_.Owner().TakesEvents()) {
        mainList_.Clear();
        for (int i = 0; i < view.cmbList().ListCount(); ++i)
            mainList_.AddItem(view.cmbList().List(i));
        mainList_.SetListIndex(view.cmbList().ListIndex());
    }
    WriteNumber(app_.Settings(), keys::ListFormWidth, Form.Width());
    WriteNumber(app_.Settings(), keys::ListFormHeight, Form.Height());
}

// The selection goes over to the list that becomes visible.
void frmFile::optPrint_Click(int index) {
    mblnClickEnabled = false;
    ui::ListBox& shown = index == 1 ? view.lstPath() : view.lstFile();
    ui::ListBox& hidden = index == 1 ? view.lstFile() : view.lstPath();
    hidden.SetVisible(false);
    shown.SetVisible(true);
    {
        const auto update = shown.BeginUpdate();
        for (int i = 0; i < shown.ListCount(); ++i)
            if (shown.Selected(i) != hidden.Selected(i))
                shown.SetSelected(i, hidden.Selected(i));
    }
    mblnClickEnabled = true;
}

void frmFile::cmbList_Click(PicturePanel::Switched switched) {
    switch (switched) {
    case PicturePanel::Switched::Entries:
    case PicturePanel::Switched::Empty:
        view.preview().ClearPicture(); // and no entry is made current
        break;
    case PicturePanel::Switched::NotFound:
    case PicturePanel::Switched::Kept:
        break;
    }
}

void frmFile::List_Click(ui::ListBox& clicked, ui::ListBox& other) {
    if (!mblnClickEnabled)
        return;
    const bool one = clicked.SelCount() == 1;
    cmdUp.SetEnabled(one);
    cmdDown.SetEnabled(one);
    cmdDelete.SetEnabled(true);
    mblnClickEnabled = false;
    other.SetListIndex(clicked.ListIndex());
    mblnClickEnabled = true;
    view.preview().ShowPreview();
}

// The keys are ordered as the sorted lstWork would hold them (the platform's collation, equal
// keys in the list's order); the descending orders read that order backwards, ties included.
// Names and paths come back as cutting the keys apart would give them.
void frmFile::cmdSort_Click() {
    const ui::WaitPointer wait(app_.Ui);
    const int order = std::max(lstSort.ListIndex(), 0);
    const bool byName = order <= 1;
    const bool descending = order == 1 || order == 3;
    const auto count = static_cast<std::size_t>(view.lstFile().ListCount());
    // A file-name key is made when it is needed and let go once its sort key is taken.
    std::vector<std::size_t> sorted =
        app_.Ui.SortedOrder(count, [&](std::size_t k, std::wstring& key) -> std::wstring_view {
            const auto i = static_cast<int>(k);
            if (!byName)
                return view.lstPath().List(i);
            MakeFileNameKey(key, view.lstFile().List(i), view.lstPath().List(i));
            return key;
        });
    if (descending)
        std::reverse(sorted.begin(), sorted.end());

    std::vector<std::wstring> names;
    std::vector<std::wstring> paths;
    names.reserve(count);
    paths.reserve(count);
    for (const std::size_t k : sorted) {
        const auto i = static_cast<int>(k);
        if (byName) {
            names.push_back(NameFromKey(view.lstFile().List(i)));
            paths.push_back(PathFromKey(view.lstFile().List(i), view.lstPath().List(i)));
        } else {
            names.push_back(FileNamePart(view.lstPath().List(i)));
            paths.push_back(view.lstPath().List(i));
        }
    }
    view.lstFile().Clear();
    view.lstPath().Clear();
    view.lstFile().AddItems(std::move(names));
    view.lstPath().AddItems(std::move(paths));
    DisableEntryCommands();
}

void frmFile::cmdUp_Click() {
    const int i = FirstSelectedIndex(VisibleList());
    if (i == 0)
        return; // the first entry is selected, or none is
    Exchange(i - 1, i, i - 1);
}

void frmFile::cmdDown_Click() {
    ui::ListBox& visible = VisibleList();
    const int i = FirstSelectedIndex(visible);
    if (visible.SelCount() == 0 || i == view.lstFile().ListCount() - 1)
        return;
    Exchange(i, i, i + 1);
}

// No Click runs meanwhile: the preview, lblNo and the buttons stay as they were.
void frmFile::Exchange(int i, int from, int to) {
    for (ui::ListBox* list : {&view.lstFile(), &view.lstPath()}) {
        std::wstring upper = list->List(i);
        list->SetList(i, list->List(i + 1));
        list->SetList(i + 1, std::move(upper));
    }
    mblnClickEnabled = false;
    for (ui::ListBox* list : {&view.lstFile(), &view.lstPath()}) {
        list->SetSelected(from, false);
        list->SetSelected(to, true);
    }
    mblnClickEnabled = true;
}

void frmFile::cmdDelete_Click() {
    const ui::WaitPointer wait(app_.Ui);
    ui::ListBox& visible = VisibleList();
    // lstWork stands over the lists while they change.
    view.lstWork().SetVisible(true);
    visible.SetVisible(false);
    std::vector<bool> selected(static_cast<std::size_t>(visible.ListCount()));
    for (int i = 0; i < visible.ListCount(); ++i)
        selected[static_cast<std::size_t>(i)] = visible.Selected(i);
    view.lstFile().RemoveItems(selected);
    view.lstPath().RemoveItems(selected);
    visible.SetVisible(true);
    view.lstWork().SetVisible(false);
    DisableEntryCommands();
    view.preview().ClearPicture();
}

// Each later copy of a path goes, the first stays where it was. One pass with a set of the
// paths seen gives what comparing every pair would, without the pairs.
void frmFile::cmdSDelete_Click() {
    if (view.lstPath().ListCount() < 2)
        return;
    if (app_.Os.dialogs.Message(L"リスト内に重複して登録されているファイルを検索し削除します。\r\n"
                                L"（ファイルのフルパスで検索します。）\r\n"
                                L"重複削除処理を行ってもよろしいですか？",
                                MessageKind::Question) != Answer::Yes)
        return;
    const ui::WaitPointer wait(app_.Ui);
    std::vector<std::wstring_view> paths;
    paths.reserve(static_cast<std::size_t>(view.lstPath().ListCount()));
    for (int i = 0; i < view.lstPath().ListCount(); ++i)
        paths.push_back(view.lstPath().List(i));
    const std::vector<bool> later = LaterCopies(paths);
    paths.clear(); // they point into lstPath, which changes now
    view.lstFile().RemoveItems(later);
    const int removed = view.lstPath().RemoveItems(later);
    if (removed > 0) {
        app_.Os.dialogs.Message(FullWidthDigits(removed) + L"件のファイルを削除しました。",
                                MessageKind::Information);
        view.preview().ClearPicture();
    } else {
        app_.Os.dialogs.Message(L"重複ファイルはありませんでした。", MessageKind::Information);
    }
}

void frmFile::cmdListAdd_Click() {
    const auto typed = app_.Os.dialogs.Input(L"リストファイル名を入力して下さい。");
    if (!typed || typed->empty())
        return;
    const std::wstring name = ListFileName(*typed);
    if (const auto fault =
            CheckListName(*typed, app_.State.AppPath, app_.Os.files.IsRepresentable(name))) {
        app_.Os.dialogs.Message(ListNameFaultText(*fault), MessageKind::Information);
        return;
    }
    const std::wstring folded = FoldedListName(name);
    for (int i = 0; i < view.cmbList().ListCount(); ++i) {
        if (FoldedListName(view.cmbList().List(i)) == folded) {
            app_.Os.dialogs.Message(L"リストファイル「" + name + L"」は既に存在しています。",
                                    MessageKind::Information);
            return;
        }
    }
    if (app_.Os.dialogs.Message(L"リストファイル「" + name +
                                    L"」を作成します。\r\nよろしいですか？",
                                MessageKind::Question) != Answer::Yes)
        return;
    // The switch writes the list shown so far; the new list's file comes with its first write.
    view.cmbList().AddItem(name);
    view.cmbList().SetListIndex(view.cmbList().ListCount() - 1);
    if (app_.State.ListName == name)
        view.preview().ClearPicture();
}

void frmFile::cmdListDel_Click() {
    if (view.cmbList().ListCount() == 1) {
        app_.Os.dialogs.Message(L"リストファイルを全て削除する事はできません。",
                                MessageKind::Information);
        return;
    }
    const std::wstring name = view.cmbList().Text();
    if (app_.Os.dialogs.Message(L"リストファイル「" + name +
                                    L"」を削除します。\r\nよろしいですか？",
                                MessageKind::Question) != Answer::Yes)
        return;
    // A list never written has no file. One that stays would come back at the next start: the
    // list is kept, and the user told.
    const std::wstring path = app_.State.AppPath + name;
    if (!app_.Os.files.Delete(path) && app_.Os.files.IsNormalFile(path)) {
        app_.Os.dialogs.Message(L"リストファイル「" + name + L"」を削除できませんでした。",
                                MessageKind::Information);
        return;
    }
    view.cmbList().RemoveItem(view.cmbList().ListIndex());
    // Before the choice: the switch then writes the deleted list's entries nowhere.
    app_.State.ListName = view.cmbList().List(0);
    view.cmbList().SetListIndex(0);
}

void frmFile::AddDroppedFiles(const std::vector<std::wstring>& paths) {
    if (paths.size() > 32767)
        return; // no list of files that a list can count
    DropResult result;
    {
        const ui::WaitPointer wait(app_.Ui);
        result = CollectDroppedFiles(app_.Os.files, view.panel(), view.lstWork(), paths);
        view.lstWork().Clear();
    }
    ReportUnstorable(app_.Os.dialogs, result.Unstorable);
}

void frmFile::DisableEntryCommands() {
    cmdUp.SetEnabled(false);
    cmdDown.SetEnabled(false);
    cmdDelete.SetEnabled(false);
}

} // namespace varonel
