/*
 * Keeps lstPath_ (full paths) and lstFile_ (names) filled side by side and moves their entries to
 * and from the list file. inFile_ remembers what was last read or written, so a failed write
 * matters only if the entries differ from it. unreadable_ marks a list whose file could not be
 * read; such a list is never written, only announced. SwitchList settles the old list before it
 * clears the boxes and reads the new one.
 */
#include "lists/PicturePanel.h"

#include "core/ListFile.h"

namespace varonel {

PicturePanel::PicturePanel(PanelInputs inputs, ui::ComboBox& cmbList, ui::ListBox& lstFile,
                           ui::ListBox& lstPath)
    : in_(inputs), cmbList_(cmbList), lstFile_(lstFile), lstPath_(lstPath) {}

bool PicturePanel::SaveList() {
    // Writing now would replace a file that could not be read with just the entries added since.
    if (unreadable_) {
        AnnounceUnsavable();
        return true;
    }
    if (WrittenOrUnchanged())
        return true;
    in_.dialogs.Message(L"リストファイル「" + in_.listName +
                            L"」に書き込めませんでした。\r\n変更は保存されていません。",
                        MessageKind::Information);
    return false;
}

// True means the caller may go on: the list was written, is unchanged or cannot be saved at all,
// or the user answered Yes to losing the changes.
bool PicturePanel::SaveBeforeLeaving(std::wstring_view goOn) {
    if (unreadable_) {
        AnnounceUnsavable();
        return true;
    }
    if (WrittenOrUnchanged())
        return true;
    return in_.dialogs.Message(L"リストファイル「" + in_.listName +
                                   L"」に書き込めないため、変更を保存できません。\r\n" +
                                   std::wstring(goOn),
                               MessageKind::Question) == Answer::Yes;
}

// A list on a read-only medium, or one that another program holds open, cannot be written:
// when nothing was changed since it was read, nothing is lost and nobody need hear of it.
bool PicturePanel::WrittenOrUnchanged() {
    std::vector<std::wstring> paths = Paths();
    // rest_ is what reading the file gave besides its entries; it goes back with the paths.
    if (WritePictureList(in_.files, in_.folder + in_.listName, paths, rest_).Ok()) {
        inFile_ = std::move(paths);
        return true;
    }
    // Order counts: a, b moved to b, a is a change.
    return paths == inFile_;
}

void PicturePanel::AnnounceUnsavable() {
    if (Count() == 0)
        return;
    in_.dialogs.Message(L"リストファイル「" + readFrom_ + L"」は読み込めなかったため、追加した " +
                            std::to_wstring(Count()) +
                            L" 個のファイルはこのリストに保存できません。",
                        MessageKind::Information);
}

PicturePanel::Switched PicturePanel::SwitchList() {
    // Setting the index back below can raise another click; the flag makes that one end here
    // instead of asking the user again.
    if (reverting_)
        return Switched::Kept;
    if (cmbList_.Text() != in_.listName) {
        if (!SaveBeforeLeaving(L"変更を破棄して、他のリストに切り替えますか？")) {
            // Stays -1 when no entry has the current list's name.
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
    // Only now may the boxes be emptied, since saving reads its paths from lstPath_.
    lstPath_.Clear();
    lstFile_.Clear();
    in_.listName = cmbList_.Text();
    readFrom_ = in_.listName;
    unreadable_ = false;
    inFile_.clear();
    rest_ = {};

    const std::wstring path = in_.folder + in_.listName;
    // A list read in advance is used if there is one for this path, otherwise the file is read
    // here.
    std::optional<PictureList> ahead = ahead_ ? ahead_->TakeList(path) : std::nullopt;
    PictureList list = ahead ? std::move(*ahead) : ReadPictureList(in_.files, path);
    // The boxes stay empty and unreadable_ stays false, so a later save does write under this
    // name.
    if (list.Status == ReadStatus::NotFound)
        return Switched::NotFound;
    if (list.Status == ReadStatus::Unreadable) {
        unreadable_ = true;
        in_.dialogs.Message(L"リストファイル「" + in_.listName + L"」を読み込めませんでした。",
                            MessageKind::Error);
        return Switched::Empty;
    }
    // Must come before the move below, which takes the entries out of the list.
    Append(list.Entries);
    inFile_ = std::move(list.Entries); // a copy would cost an allocation per entry
    rest_ = std::move(list.Rest);
    return inFile_.empty() ? Switched::Empty : Switched::Entries;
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

// Both update guards last until the loop is done, and the one-path Append keeps the two boxes in
// step.
void PicturePanel::Append(std::span<const std::wstring> paths) {
    const int count = static_cast<int>(paths.size());
    const auto fileUpdate = lstFile_.BeginUpdate(count);
    const auto pathUpdate = lstPath_.BeginUpdate(count);
    for (const auto& path : paths)
        Append(path);
}

} // namespace varonel
