/*
 * Turns one drop into new panel entries: the paths are filtered first, the sorted lstWork then
 * puts them in order, and the panel takes as many from the top as it has room for. Paths skipped
 * as unstorable are only counted on the way, and ReportUnstorable turns that count into a message.
 */
#include "lists/DroppedFiles.h"

#include "core/ListFile.h"

#include <algorithm>

namespace varonel {

DropResult CollectDroppedFiles(Files& files, PicturePanel& panel, ui::ListBox& lstWork,
                               const std::vector<std::wstring>& paths) {
    DropResult result;
    // List counts are 16-bit in the list format's world: a larger drop is no list of files.
    if (paths.size() > 32767)
        return result;
    std::vector<std::wstring> accepted;
    accepted.reserve(std::min(paths.size(), std::size_t{MaxListEntries}));
    for (const auto& path : paths) {
        if (accepted.size() >= std::size_t{MaxListEntries})
            break;
        if (!IsPictureEntry(files, path))
            continue;
        if (!files.IsRepresentable(path)) {
            ++result.Unstorable;
            continue;
        }
        accepted.push_back(path);
    }
    // Cleared even when no path was accepted, so the count below never sees entries of an earlier
    // drop.
    lstWork.Clear();
    {
        const auto update = lstWork.BeginUpdate();
        lstWork.AddItems(std::move(accepted)); // sorted in one go
    }
    if (lstWork.ListCount() == 0)
        return result;
    result.Collected = true;
    // With 3 entries here and a panel 2 short of MaxListEntries, the first two in sort order join.
    // A full panel takes none, yet Collected stays true.
    const int room = std::min(lstWork.ListCount(), MaxListEntries - panel.Count());
    std::vector<std::wstring> taken;
    taken.reserve(static_cast<std::size_t>(std::max(room, 0)));
    for (int i = 0; i < room; ++i)
        taken.push_back(lstWork.List(i));
    panel.Append(taken);
    return result;
}

void ReportUnstorable(Dialogs& dialogs, int count) {
    if (count == 0)
        return;
    dialogs.Message(std::to_wstring(count) +
                        L" 個のファイルは、パスにリストファイルで使えない文字が含まれて"
                        L"いるため追加しませんでした。",
                    MessageKind::Information);
}

} // namespace varonel
