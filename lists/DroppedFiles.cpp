#include "lists/DroppedFiles.h"

#include "core/ListFile.h"

#include <algorithm>

namespace varonel {

DropResult CollectDroppedFiles(App& app, PicturePanel& panel, ui::ListBox& lstWork,
                               const std::vector<std::wstring>& paths) {
    DropResult result;
    // List counts are 16-bit in the list format's world: a larger drop is no list of files.
    if (paths.size() > 32767)
        return result;
    lstWork.Clear();
    std::vector<std::wstring> accepted;
    for (const auto& path : paths) {
        if (accepted.size() >= static_cast<std::size_t>(MaxListEntries))
            break;
        if (!IsPictureEntry(app.Os.files, path))
            continue;
        if (!app.Os.files.IsRepresentable(path)) {
            ++result.Unstorable;
            continue;
        }
        accepted.push_back(path);
    }
    if (accepted.empty())
        return result;
    result.Collected = true;
    lstWork.AddItems(std::move(accepted));
    const int room = std::max(MaxListEntries - panel.Count(), 0);
    std::vector<std::wstring> appended;
    for (int i = 0; i < lstWork.ListCount() && i < room; ++i)
        appended.push_back(lstWork.List(i));
    panel.AppendAll(std::move(appended));
    return result;
}

void ReportUnstorable(App& app, int count) {
    if (count == 0)
        return;
    app.Os.dialogs.Message(std::to_wstring(count) +
                               L" 個のファイルは、パスにリストファイルで使えない文字が含まれて"
                               L"いるため追加しませんでした。",
                           MessageKind::Information);
}

} // namespace varonel
