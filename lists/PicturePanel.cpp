#include "lists/PicturePanel.h"

#include "core/ListFile.h"

namespace varonel {

PicturePanel::PicturePanel(PanelInputs inputs, ui::ComboBox& cmbList, ui::ListBox& lstFile,
                           ui::ListBox& lstPath)
    : in_(inputs), cmbList_(cmbList), lstFile_(lstFile), lstPath_(lstPath) {}

bool PicturePanel::SaveList() {
    if (unreadable_) {
        AnnounceUnsavable();
        return true;
    }
    const std::wstring path = in_.folder + in_.listName;
    if (WritePictureList(in_.files, path, Paths()).Ok())
        return true;
    in_.dialogs.Message(L"リストファイル「" + in_.listName +
                            L"」に書き込めませんでした。\n変更は保存されていません。",
                        MessageKind::Error);
    return false;
}

void PicturePanel::AnnounceUnsavable() {
    if (Count() == 0)
        return;
    in_.dialogs.Message(L"リストファイル「" + in_.listName +
                            L"」は読み込めなかったため、追加した " + std::to_wstring(Count()) +
                            L" 個のファイルはこのリストに保存できません。",
                        MessageKind::Information);
}

PicturePanel::Switched PicturePanel::SwitchList() {
    if (reverting_)
        return Switched::Kept;
    if (cmbList_.Text() != in_.listName) {
        if (!SaveList()) {
            int shown = -1;
            for (int i = 0; i < cmbList_.ListCount() && shown < 0; ++i)
                if (cmbList_.List(i) == in_.listName)
                    shown = i;
            reverting_ = true;
            cmbList_.SetListIndex(shown);
            reverting_ = false;
            return Switched::Kept;
        }
    } else if (unreadable_) {
        AnnounceUnsavable(); // choosing it again reads it again
    }
    lstPath_.Clear();
    lstFile_.Clear();
    in_.listName = cmbList_.Text();
    unreadable_ = false;

    const PictureList list = ReadPictureList(in_.files, in_.folder + in_.listName);
    if (list.Status == ReadStatus::NotFound)
        return Switched::NotFound;
    if (list.Status == ReadStatus::Unreadable) {
        unreadable_ = true;
        in_.dialogs.Message(L"リストファイル「" + in_.listName + L"」を読み込めませんでした。",
                            MessageKind::Error);
        return Switched::Empty;
    }
    Append(list.Entries);
    return list.Entries.empty() ? Switched::Empty : Switched::Entries;
}

std::vector<std::wstring> PicturePanel::Paths() const {
    std::vector<std::wstring> paths;
    paths.reserve(static_cast<std::size_t>(lstPath_.ListCount()));
    for (int i = 0; i < lstPath_.ListCount(); ++i)
        paths.push_back(lstPath_.List(i));
    return paths;
}

void PicturePanel::Append(const std::wstring& path) {
    lstPath_.AddItem(path);
    lstFile_.AddItem(FileNamePart(path));
}

void PicturePanel::Append(std::span<const std::wstring> paths) {
    const int count = static_cast<int>(paths.size());
    const auto fileUpdate = lstFile_.BeginUpdate(count);
    const auto pathUpdate = lstPath_.BeginUpdate(count);
    for (const auto& path : paths)
        Append(path);
}

} // namespace varonel
