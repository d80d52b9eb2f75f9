#include "lists/DroppedFiles.h"

#include "core/ListFile.h"

namespace varonel {

DropResult CollectDroppedFiles(App& app, PicturePanel& panel, ui::ListBox& lstWork,
                               const std::vector<std::wstring>& paths) {
    DropResult result;
    // List counts are 16-bit in the list format's world: a larger drop is no list of files.
    if (paths.size() > 32767)
        return result;
    lstWork.Clear();
    for (const auto& path : paths) {
        if (lstWork.ListCount() >= MaxListEntries)
            break;
        if (!IsPictureEntry(app.Os.files, path))
            continue;
        if (!app.Os.files.IsRepresentable(path)) {
            ++result.Unstorable;
            continue;
        }
        lstWork.AddItem(path);
    }
    if (lstWork.ListCount() == 0)
        return result;
    result.Collected = true;
    for (int i = 0; i < lstWork.ListCount() && panel.Count() < MaxListEntries; ++i)
        panel.Append(lstWork.List(i));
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
