#pragma once
// The picture-list panel that the main window and the list manager each hold: the list names
// (cmbList), the entries' file names (lstFile) and full paths (lstPath), always the same
// entries in the same order, and a sorted scratch list (lstWork).

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

#include <span>
#include <string>
#include <vector>

namespace varonel {

class PicturePanel {
public:
    PicturePanel(App& app, ui::ComboBox& cmbList, ui::ListBox& lstFile, ui::ListBox& lstPath);

    // Writes every entry of lstPath to AppPath + ListName. A list that could not be read is
    // never overwritten, and a failed write is told to the user; the panel keeps its entries.
    bool SaveList();

    enum class Switched {
        Entries, // the list file was read and gave entries
        Empty,   // it was read and gave none, or could not be read
        NotFound // no such list file: the panel is empty and the preview stays as it was
    };
    // The list switch without its window-specific end: writes the list being left when the
    // combo now names another one, then reads the chosen list into the panel.
    Switched SwitchList();

    // The full paths of the entries, in order.
    std::vector<std::wstring> Paths() const;
    // Appends a path to lstPath and its file-name part to lstFile.
    void Append(const std::wstring& path);
    // Appends many in one update of both lists: room is made once, and they are painted once
    // at the end instead of after every entry.
    void Append(std::span<const std::wstring> paths);
    int Count() const { return lstFile_.ListCount(); }

private:
    App& app_;
    ui::ComboBox& cmbList_;
    ui::ListBox& lstFile_;
    ui::ListBox& lstPath_;
    // The list named by ListName exists but could not be read: writing the (empty) panel over
    // it would lose its entries.
    bool unreadable_ = false;
};

} // namespace varonel
